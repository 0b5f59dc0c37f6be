#include "qr/PreviewWindow.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "qr/ExportFile.h"
#include "qr/PageView.h"
#include "qr/PdfOutput.h"
#include "qr/ReportPrinting.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/ModalScope.h"
#include "vcl/UserSettings.h"

namespace {
constexpr double kZoomStep = 1.25;
const char* const kPdfExport = "pdf";

QPushButton* AddButton(QHBoxLayout* bar, QWidget* owner, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), owner);
  button->setObjectName(name);
  button->setAutoDefault(false);
  bar->addWidget(button);
  return button;
}

// Asks in a save dialog for a PDF file; empty when the person cancels.
std::string AskPdfFile(QWidget* parent, const AnsiString& title) {
  const QString proposed = ProposedExportFile(kPdfExport, title);
  QFileDialog dialog(parent, QString::fromUtf8("Exportar para PDF"),
                     QFileInfo(proposed).absolutePath());
  dialog.setObjectName("qrPdfFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter("PDF (*.pdf)");
  dialog.setDefaultSuffix("pdf");
  dialog.selectFile(QFileInfo(proposed).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}
}  // namespace

TPreviewWindow::TPreviewWindow(TReportPages pages, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)) {
  setObjectName("qrPreview");
  setWindowTitle(QString::fromUtf8("Visualização - ") + ToQString(pages_.title));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  QPushButton* first = AddButton(bar, this, "btnFirst", "|<");
  QPushButton* prior = AddButton(bar, this, "btnPrior", "<");
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName("lblPage");
  bar->addWidget(pageLabel_);
  QPushButton* next = AddButton(bar, this, "btnNext", ">");
  QPushButton* last = AddButton(bar, this, "btnLast", ">|");
  bar->addSpacing(16);
  QPushButton* zoomOut = AddButton(bar, this, "btnZoomOut", "-");
  QPushButton* zoomIn = AddButton(bar, this, "btnZoomIn", "+");
  QPushButton* whole = AddButton(bar, this, "btnWholePage", "Página inteira");
  bar->addStretch();
  QPushButton* print = AddButton(bar, this, "btnPrint", "Imprimir...");
  QPushButton* pdf = AddButton(bar, this, "btnExportPdf", "Exportar PDF...");
  QPushButton* close = AddButton(bar, this, "btnClose", "Fechar");

  view_ = new TPageView(this);
  view_->SetPages(&pages_);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(view_);
  scroll_->setAlignment(Qt::AlignHCenter);
  layout->addWidget(scroll_);

  connect(first, &QPushButton::clicked, this, [this] { GoTo(0); });
  connect(prior, &QPushButton::clicked, this, [this] { GoTo(view_->PageIndex() - 1); });
  connect(next, &QPushButton::clicked, this, [this] { GoTo(view_->PageIndex() + 1); });
  connect(last, &QPushButton::clicked, this, [this] { GoTo(view_->PageCount() - 1); });
  connect(zoomOut, &QPushButton::clicked, this, [this] { ZoomBy(1 / kZoomStep); });
  connect(zoomIn, &QPushButton::clicked, this, [this] { ZoomBy(kZoomStep); });
  connect(whole, &QPushButton::clicked, this, [this] { ZoomToWholePage(); });
  connect(print, &QPushButton::clicked, this, [this] { Dispatch([this] { PrintPages(pages_); }); });
  connect(pdf, &QPushButton::clicked, this, [this] { ExportPdf(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(900, 700);
  GoTo(0);
}

void TPreviewWindow::ExportPdf() {
  Dispatch([this] {
    const std::string file = AskPdfFile(this, pages_.title);
    if (file.empty()) return;
    WritePdf(pages_, file);
    RememberExportFile(kPdfExport, QString::fromStdString(file));
  });
}

void TPreviewWindow::GoTo(int index) {
  view_->SetPageIndex(index);
  pageLabel_->setText(
      QString::fromUtf8("Página %1 de %2").arg(view_->PageIndex() + 1).arg(view_->PageCount()));
}

void TPreviewWindow::ZoomBy(double factor) {
  view_->SetZoom(view_->Zoom() * factor);
}

void TPreviewWindow::ZoomToWholePage() {
  view_->SetZoom(view_->ZoomToFit(scroll_->viewport()->size()));
}

void TPreviewWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown:
      GoTo(view_->PageIndex() + 1);
      return;
    case Qt::Key_PageUp:
      GoTo(view_->PageIndex() - 1);
      return;
    case Qt::Key_Home:
      GoTo(0);
      return;
    case Qt::Key_End:
      GoTo(view_->PageCount() - 1);
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void ShowPreview(TReportPages pages) {
  TModalScope scope;
  TPreviewWindow window(std::move(pages), scope.Parent());
  window.exec();
}

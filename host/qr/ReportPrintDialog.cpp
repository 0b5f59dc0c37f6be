#include "qr/ReportPrintDialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

#include "rtl/Exceptions.h"
#include "vcl/Dispatch.h"

namespace {
// The file's name with the ending of that kind in place of its own.
QString WithSuffix(const QString& file, const TExportKind& kind) {
  const QFileInfo info(file);
  const QString stem =
      info.suffix().isEmpty() ? file : file.left(file.size() - info.suffix().size() - 1);
  return stem + "." + kind.suffix;
}
}  // namespace

TReportPrintDialog::TReportPrintDialog(QPrinter* printer, int pageCount, const QString& file,
                                       QWidget* parent)
    : QPrintDialog(printer, parent),
      pageCount_(pageCount),
      printers_(findChild<QComboBox*>("printers")),
      name_(findChild<QLineEdit*>("filename")) {
  setObjectName("qrPrintDialog");
  setWindowTitle(QString::fromUtf8("Imprimir"));
  setMinMax(1, pageCount);
  // The printer stays the one chosen by default.
  if (name_) name_->setText(file);
  AddFormatChoice();
  if (printers_) {
    connect(printers_, &QComboBox::currentIndexChanged, this, [this] { FollowPrinter(); });
  }
}

const TExportKind& TReportPrintDialog::Kind() const {
  if (!formats_) return ExportKinds().front();  // PDF, the first offered
  return ExportKinds().at(static_cast<std::size_t>(formats_->currentIndex()));
}

// A row "Formato" below the output file: choosing a format puts its ending on the file's name,
// and a name that ends in a format's ending chooses that format, as it is typed and once it is
// left (ExportTargetOf: a name of no known ending gets the format's).
void TReportPrintDialog::AddFormatChoice() {
  auto* grid = name_ ? qobject_cast<QGridLayout*>(name_->parentWidget()->layout()) : nullptr;
  if (!grid || !printers_) return;
  formats_ = new QComboBox(name_->parentWidget());
  formats_->setObjectName("cbbFormato");
  for (const TExportKind& kind : ExportKinds()) {
    formats_->addItem(QString::fromUtf8(kind.filter), static_cast<int>(kind.format));
  }
  formatLabel_ = new QLabel(QString::fromUtf8("&Formato:"), name_->parentWidget());
  formatLabel_->setBuddy(formats_);
  const int row = grid->rowCount();
  grid->addWidget(formatLabel_, row, 0);
  grid->addWidget(formats_, row, 1);
  if (const TExportKind* kind = ExportKindOfFile(name_->text().toStdString())) {
    formats_->setCurrentIndex(formats_->findData(static_cast<int>(kind->format)));
  }
  connect(formats_, &QComboBox::activated, this,
          [this] { name_->setText(WithSuffix(name_->text(), Kind())); });
  connect(formats_, &QComboBox::currentIndexChanged, this, [this] { ShowKind(); });
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const TExportKind* kind = ExportKindOfFile(text.toStdString())) {
      formats_->setCurrentIndex(formats_->findData(static_cast<int>(kind->format)));
    }
  });
  connect(name_, &QLineEdit::editingFinished, this, [this] { FollowName(); });
}

// The name and the format as ExportTargetOf makes them of what the name box holds.
void TReportPrintDialog::FollowName() {
  if (!formats_ || !name_->isEnabled() || name_->text().trimmed().isEmpty()) return;
  const TExportTarget target = ExportTargetOf(name_->text().toStdString(), Kind());
  formats_->setCurrentIndex(formats_->findData(static_cast<int>(target.kind->format)));
  const QString file = QString::fromStdString(target.file);
  if (file != name_->text()) name_->setText(file);
}

// The toolkit's own labels of printing to a file name PDF; they name the format chosen.
void TReportPrintDialog::ShowKind() {
  // The file's entry is the list's last, when the dialog offers printing to a file.
  if (!formats_ || !printers_ || !testOption(QAbstractPrintDialog::PrintToFile)) return;
  const QString name = QString::fromUtf8(Kind().name);
  printers_->setItemText(printers_->count() - 1,
                         QString::fromUtf8("Imprimir para arquivo (%1)").arg(name));
  if (name_->isEnabled()) {
    if (auto* type = findChild<QLabel*>("type")) {
      type->setText(QString::fromUtf8("Gravar arquivo %1").arg(name));
    }
  }
}

// The format row serves printing to a file only. The page box serves every printer and every
// file: the pages go by TPageSelection, whatever the output (the toolkit offers its box for
// printers only, to hand the pages to the print server).
void TReportPrintDialog::FollowPrinter() {
  if (formats_) {
    formats_->setEnabled(name_->isEnabled());
    formatLabel_->setEnabled(name_->isEnabled());
  }
  if (auto* pages = findChild<QRadioButton*>("pagesRadioButton")) pages->setEnabled(true);
  ShowKind();
}

void TReportPrintDialog::showEvent(QShowEvent* event) {
  QPrintDialog::showEvent(event);
  FollowPrinter();
}

void TReportPrintDialog::accept() {
  auto* pages = findChild<QRadioButton*>("pagesRadioButton");
  auto* pagesText = findChild<QLineEdit*>("pagesLineEdit");
  auto* range = findChild<QRadioButton*>("printRange");
  auto* all = findChild<QRadioButton*>("printAll");
  bool read = false;
  Dispatch([&] {
    if (pages && pagesText && pages->isChecked()) {
      chosen_ = TPageSelection::Parse(pagesText->text().toStdString(), pageCount_);
    } else if (range && range->isChecked()) {
      const auto* from = findChild<QSpinBox*>("from");
      const auto* to = findChild<QSpinBox*>("to");
      chosen_ = TPageSelection::Parse(std::to_string(from->value()) + "-" +
                                          std::to_string(std::max(from->value(), to->value())),
                                      pageCount_);
    } else {
      chosen_ = TPageSelection::All(pageCount_);
    }
    read = true;
  });
  if (!read) return;
  if (name_ && name_->isEnabled() && formats_) {
    // The dialog asked before replacing the file it named; with an ending added only now, it
    // stays open with that name, and printing again asks about it.
    const QString typed = name_->text();
    FollowName();
    bool unasked = true;
    Dispatch([&] {
      RefuseReplacingUnasked(typed.toStdString(), {&Kind(), name_->text().toStdString()});
      unasked = false;
    });
    if (unasked) return;
  }
  // The toolkit reads its page box in a way of its own, which refuses every text; the pages are
  // already read, and it is told to take all.
  const bool typed = pages && pages->isChecked();
  if (typed && all) all->setChecked(true);
  QPrintDialog::accept();
  if (typed) pages->setChecked(true);
}

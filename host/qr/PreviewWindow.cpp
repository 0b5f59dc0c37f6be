/*
 * Builds the preview dialog and ties its buttons, keys and entry boxes to a page view inside a
 * scroll area. Page commands end in GoTo and zoom commands in ZoomTo; both hand the wish to the
 * view and then set the controls from what the view reports back. Printing, export and search
 * depend on whole_, which turns true when the complete pages are moved into pages_. For a report
 * still being laid out, ShowPreviewWhileRunning feeds the window through ShowLaidOut, hands it the
 * result with ShowWhole and only then enters the dialog's own loop.
 */
#include "qr/PreviewWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "qr/ExportFile.h"
#include "qr/PageRenderer.h"
#include "qr/PageView.h"
#include "qr/ReportPrinting.h"
#include "qr/WindowKeys.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/KeyNames.h"
#include "vcl/ModalScope.h"
#include "vcl/UserSettings.h"
#include "vcl/WrapLayout.h"

namespace {
// Zooming out multiplies by 1 / 1.25 = 0.8, so a step in and a step out cancel: 100% to 125% and
// back to 100%.
constexpr double kZoomStep = 1.25;
// The room between the toolbar's groups: pages, zoom, search.
constexpr int kGroupGap = 16;
const int kZoomPercents[] = {50, 75, 100, 125, 150, 200, 300, 400};
// TakeZoomBox recognises the two fits by comparing the box's text with these words, so the list
// entries and ShowZoom must use the same constants.
const char* const kPageWidth = "Largura da página";
const char* const kWholePage = "Página inteira";
const char* const kZoomKey = "preview/zoom";
const char* const kFitKey = "preview/fit";

QPushButton* AddButton(QHBoxLayout* bar, QWidget* owner, const char* name, const QString& text,
                       const QString& tip = {}) {
  auto* button = new QPushButton(text, owner);
  button->setObjectName(name);
  // In a dialog, push buttons are auto-default unless told otherwise, and Enter in the search or
  // page entry would then also press one of them.
  button->setAutoDefault(false);
  if (!tip.isEmpty()) button->setToolTip(tip);
  bar->addWidget(button);
  return button;
}

// Asks in a save dialog for a file of that kind, proposed where that kind of export went last;
// empty when the person cancels.
std::string AskFile(QWidget* parent, const TExportKind& kind, const AnsiString& title) {
  const QString proposed = ProposedExportFile(kind.suffix, title, kind.suffix);
  QFileDialog dialog(parent, QString::fromUtf8("Exportar para %1").arg(kind.name),
                     QFileInfo(proposed).absolutePath());
  dialog.setObjectName(QString("qr%1FileDialog").arg(kind.id));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QString::fromUtf8(kind.filter));
  // Added by the dialog to a name typed without a suffix.
  dialog.setDefaultSuffix(kind.suffix);
  dialog.selectFile(QFileInfo(proposed).fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

// A tooltip's text followed by the keys that do the same, as the list of keys names them.
QString WithKeys(const char* text, TPreviewAction action) {
  // An action may have several keys: paZoomIn stands twice in kPreviewKeys, and its tip names
  // both, parted by a comma.
  QStringList keys;
  for (const TWindowKey* key : KeysDoing(action)) keys << KeyNames(key->keys);
  return QString::fromUtf8("%1 (%2)").arg(QString::fromUtf8(text), keys.join(", "));
}

// A width that the widest text of that pattern fits, so the toolbar keeps its place.
int WidthFor(const QWidget* widget, const QString& widest) {
  return widget->fontMetrics().horizontalAdvance(widest) + 12;
}

// A button of the toolbar, as wide as its sign.
QPushButton* AddSign(QHBoxLayout* bar, QWidget* owner, const char* name, const QString& text,
                     const QString& tip) {
  QPushButton* button = AddButton(bar, owner, name, text, tip);
  button->setFixedWidth(std::max(WidthFor(button, text) + 12, 32));
  return button;
}
}  // namespace

// The other constructor builds the whole window over the still empty pages_. The view keeps
// working on that member, so the pages are moved in first and SetPages is called again; whole_
// must be true before ShowState, which enables search, printing and export by it.
TPreviewWindow::TPreviewWindow(TReportPages pages, QWidget* parent) : TPreviewWindow(parent) {
  pages_ = std::move(pages);
  whole_ = true;
  view_->SetPages(&pages_);
  setWindowTitle(QString::fromUtf8("Visualização - ") + ToQString(pages_.title));
  ShowState();
  GoTo(0);
}

// The order matters. MakeToolbar and MakeButtons append to this dialog's layout, so the layout
// comes first and the calls run from top to bottom: toolbar, pages, buttons. ShowZoom, ShowState
// and GoTo write to toolbar widgets and so come after them.
TPreviewWindow::TPreviewWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("qrPreview");
  // The finished signal comes with every way of ending the dialog, the close button's accept
  // included. ShowLaidOut and ShowPreviewWhileRunning read the flag to learn that the person is
  // done.
  connect(this, &QDialog::finished, this, [this] { closed_ = true; });
  auto* layout = new QVBoxLayout(this);
  view_ = new TPageView(this);
  view_->SetPages(&pages_);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("scrPages");
  scroll_->setWidget(view_);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->viewport()->installEventFilter(this);
  MakeToolbar();
  layout->addWidget(scroll_);
  MakeButtons();
  MakeShortcuts();
  resize(1000, 760);

  // The zoom of the last preview, kept in the person's settings for the next one.
  const TUserSettings settings = UserSettings();
  const QString fit = settings->value(kFitKey).toString();
  fit_ = fit == "pageWidth"   ? TFit::fPageWidth
         : fit == "wholePage" ? TFit::fWholePage
                              : TFit::fNone;
  // With nothing saved the zoom is 1.0, that is 100%. It is set on the view directly and not
  // through ZoomTo, so opening a preview writes no settings; a saved fit is worked out when the
  // viewport is next resized (eventFilter).
  view_->SetZoom(settings->value(kZoomKey, 1.0).toDouble());
  ShowZoom();
  ShowState();
  GoTo(0);
  scroll_->setFocus();
}

// Called again and again while the run goes on. The check for closing stands first: a closed
// window is also not visible, and would otherwise be shown anew by the branch below.
void TPreviewWindow::ShowLaidOut(const TReportPages& pages, int done) {
  if (closed_) Abort();
  if (!isVisible()) {
    setWindowTitle(QString::fromUtf8("Visualização - ") + ToQString(pages.title));
    // The view is given the run's own pages here, not a copy in pages_, so they must stay alive
    // until ShowWhole puts pages_ in their place.
    view_->SetPages(&pages, done);
    // Modality takes effect when a window is shown, so it is set before show.
    setWindowModality(Qt::ApplicationModal);
    show();
  } else {
    view_->SetShown(done);
  }
  // The page stays the same; the call renews the label, the entry's range and the buttons for the
  // grown page count.
  GoTo(view_->PageIndex());
}

// The page in view is read before the view gets other pages and set again afterwards, so the
// person stays where they were reading.
void TPreviewWindow::ShowWhole(TReportPages pages) {
  const int index = view_->PageIndex();
  pages_ = std::move(pages);
  whole_ = true;
  view_->SetPages(&pages_);
  view_->SetPageIndex(index);
  setWindowTitle(QString::fromUtf8("Visualização - ") + ToQString(pages_.title));
  ShowState();
  GoTo(index);
  // Each act is moved into a timer of zero length and runs once control is back in the event loop,
  // not inside this call. With the window as the timer's context, an act still waiting when the
  // window is destroyed is dropped.
  for (std::function<void()>& act : whenWhole_) QTimer::singleShot(0, this, std::move(act));
  whenWhole_.clear();
}

// An act that comes after the whole report runs at once, inside this call; an earlier one is kept
// until ShowWhole, in the order of arrival.
void TPreviewWindow::WhenWhole(std::function<void()> act) {
  if (whole_) return act();
  whenWhole_.push_back(std::move(act));
}

void TPreviewWindow::ShowState() {
  // The label is measured with eights in place of the digits: 120 pages have three, so it fits
  // "Página 888 de 888...". While the count is still growing, five digits are reserved, which
  // keeps the neighbouring buttons from moving as pages come.
  const QString digits(whole_ ? QString::number(pages_.Count()).size() : 5, '8');
  pageLabel_->setFixedWidth(
      WidthFor(pageLabel_, QString::fromUtf8("Página %1 de %1...").arg(digits)));
  for (QWidget* widget : wholeOnly_) widget->setEnabled(whole_);
}

void TPreviewWindow::MakeToolbar() {
  // Its groups go on in a new line where the window is too narrow for them.
  auto* wrapped = new QWidget(this);
  auto* groups = new TWrapLayout(wrapped);
  groups->setContentsMargins(0, 0, 0, 0);
  groups->setSpacing(kGroupGap);
  static_cast<QVBoxLayout*>(layout())->addWidget(wrapped);
  // Starts a new group and returns its row. Widgets added to the row become children of the
  // group's box, so a group wraps to the next line as one piece.
  const auto group = [wrapped, groups] {
    auto* box = new QWidget(wrapped);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    groups->addWidget(box);
    return line;
  };
  QHBoxLayout* bar = group();
  first_ = AddSign(bar, this, "btnFirst", "|<",
                   WithKeys("Primeira página", TPreviewAction::paFirstPage));
  prior_ =
      AddSign(bar, this, "btnPrior", "<", WithKeys("Página anterior", TPreviewAction::paPriorPage));
  pageEntry_ = new QSpinBox(this);
  pageEntry_->setObjectName("edtPage");
  pageEntry_->setToolTip(QString::fromUtf8("Ir para a página"));
  // Without keyboard tracking the value changes only when the typing is finished; otherwise typing
  // 12 would go to page 1 first.
  pageEntry_->setKeyboardTracking(false);
  pageEntry_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  pageEntry_->setAlignment(Qt::AlignRight);
  pageEntry_->setMinimumWidth(WidthFor(pageEntry_, "88888"));
  bar->addWidget(pageEntry_);
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName("lblPage");
  pageLabel_->setAlignment(Qt::AlignCenter);
  bar->addWidget(pageLabel_);
  next_ =
      AddSign(bar, this, "btnNext", ">", WithKeys("Próxima página", TPreviewAction::paNextPage));
  last_ =
      AddSign(bar, this, "btnLast", ">|", WithKeys("Última página", TPreviewAction::paLastPage));
  bar = group();

  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName("cbbZoom");
  zoomBox_->setToolTip(QString::fromUtf8("Zoom (%1, %2)")
                           .arg(KeyNames(FirstKeysOf(TPreviewAction::paZoomIn)),
                                KeyNames(FirstKeysOf(TPreviewAction::paZoomOut))));
  zoomBox_->setEditable(true);
  // Keeps a typed percentage from joining the list.
  zoomBox_->setInsertPolicy(QComboBox::NoInsert);
  for (int percent : kZoomPercents) zoomBox_->addItem(QString("%1%").arg(percent), percent);
  zoomBox_->addItem(QString::fromUtf8(kPageWidth), -1);
  zoomBox_->addItem(QString::fromUtf8(kWholePage), -2);
  zoomBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  bar->addWidget(zoomBox_);
  QPushButton* zoomOut =
      AddSign(bar, this, "btnZoomOut", "-", WithKeys("Diminuir", TPreviewAction::paZoomOut));
  QPushButton* zoomIn =
      AddSign(bar, this, "btnZoomIn", "+", WithKeys("Aumentar", TPreviewAction::paZoomIn));
  bar = group();

  search_ = new QLineEdit(this);
  search_->setObjectName("edtSearch");
  search_->setPlaceholderText(QString::fromUtf8("Procurar texto"));
  search_->setToolTip(WithKeys("Procurar texto nas páginas", TPreviewAction::paFind));
  search_->setClearButtonEnabled(true);
  search_->setMinimumWidth(WidthFor(search_, QString::fromUtf8("Procurar texto nas páginas")));
  bar->addWidget(search_);
  QPushButton* findPrior = AddSign(bar, this, "btnFindPrior", QString::fromUtf8("▲"),
                                   WithKeys("Ocorrência anterior", TPreviewAction::paFindPrior));
  QPushButton* findNext = AddSign(bar, this, "btnFindNext", QString::fromUtf8("▼"),
                                  WithKeys("Próxima ocorrência", TPreviewAction::paFindNext));
  found_ = new QLabel(this);
  found_->setObjectName("lblFound");
  found_->setFixedWidth(std::max(WidthFor(found_, QString::fromUtf8("Não encontrado")),
                                 WidthFor(found_, "888888 de 888888")));
  bar->addWidget(found_);
  // This assignment replaces the list, while MakeButtons appends to it, so MakeToolbar has to run
  // first.
  wholeOnly_ = {search_, findPrior, findNext};

  connect(first_, &QPushButton::clicked, this, [this] { GoTo(0); });
  connect(prior_, &QPushButton::clicked, this, [this] { GoTo(view_->PageIndex() - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { GoTo(view_->PageIndex() + 1); });
  connect(last_, &QPushButton::clicked, this, [this] { GoTo(view_->PageCount() - 1); });
  // The entry counts pages from 1, the view from 0.
  connect(pageEntry_, &QSpinBox::valueChanged, this, [this](int page) { GoTo(page - 1); });
  // A page number typed and entered gives the keys back to the pages.
  connect(pageEntry_, &QSpinBox::editingFinished, this, [this] {
    // The signal also comes when the entry loses the focus. Then the focus already belongs to
    // another widget and must not be pulled away from it.
    if (pageEntry_->hasFocus()) scroll_->setFocus();
  });
  connect(zoomBox_, &QComboBox::activated, this, [this] { TakeZoomBox(); });
  connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] { TakeZoomBox(); });
  connect(zoomOut, &QPushButton::clicked, this, [this] { ZoomBy(1 / kZoomStep); });
  connect(zoomIn, &QPushButton::clicked, this, [this] { ZoomBy(kZoomStep); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { Find(1); });
  connect(findPrior, &QPushButton::clicked, this, [this] { Find(-1); });
  connect(findNext, &QPushButton::clicked, this, [this] { Find(1); });
}

void TPreviewWindow::MakeButtons() {
  auto* bar = new QHBoxLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(bar);
  bar->addStretch();
  QPushButton* print = AddButton(bar, this, "btnPrint", QString::fromUtf8("Imprimir..."),
                                 KeyNames(FirstKeysOf(TPreviewAction::paPrint)));
  connect(print, &QPushButton::clicked, this, [this] { Act(TPreviewAction::paPrint); });
  wholeOnly_.push_back(print);
  // The handlers keep a reference to their kind, not a copy, so the kinds that ExportKinds gives
  // must outlive the window.
  for (const TExportKind& kind : ExportKinds()) {
    QPushButton* button =
        AddButton(bar, this, QString("btnExport%1").arg(kind.id).toLatin1().constData(),
                  QString::fromUtf8("Exportar %1...").arg(kind.name));
    connect(button, &QPushButton::clicked, this, [this, &kind] { Export(kind); });
    wholeOnly_.push_back(button);
  }
  QPushButton* close = AddButton(bar, this, "btnClose", QString::fromUtf8("Fechar"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TPreviewWindow::MakeShortcuts() {
  // Two entries with the same action, such as those of paZoomIn, become two shortcuts. The action
  // is copied into the handler under its own name, as the loop's binding is gone when the key is
  // pressed.
  for (const auto& [does, keys] : KeysOfWindow<TPreviewAction>()) {
    auto* shortcut =
        new QShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText), this);
    connect(shortcut, &QShortcut::activated, this, [this, does = does] { Act(does); });
  }
}

// The shortcuts stay active while the buttons in wholeOnly_ are disabled, so printing and the
// search actions check whole_ here themselves.
void TPreviewWindow::Act(TPreviewAction action) {
  switch (action) {
    case TPreviewAction::paPrint:
      if (whole_) Dispatch([this] { PrintPages(pages_); });
      return;
    case TPreviewAction::paZoomIn:
      return ZoomBy(kZoomStep);
    case TPreviewAction::paZoomOut:
      return ZoomBy(1 / kZoomStep);
    case TPreviewAction::paFirstPage:
      return GoTo(0);
    case TPreviewAction::paLastPage:
      return GoTo(view_->PageCount() - 1);
    case TPreviewAction::paPriorPage:
      return GoTo(view_->PageIndex() - 1);
    case TPreviewAction::paNextPage:
      return GoTo(view_->PageIndex() + 1);
    case TPreviewAction::paFind:
      if (!whole_) return;
      search_->setFocus();
      search_->selectAll();
      return;
    case TPreviewAction::paFindNext:
      return whole_ ? Find(1) : void();
    case TPreviewAction::paFindPrior:
      return whole_ ? Find(-1) : void();
  }
}

// Steps that end early leave things as they were: a cancelled dialog gives an empty name and
// nothing is written, and an exception from the check or from the write skips remembering the
// file. The format and the remembered suffix are taken from target, not from the kind asked for.
void TPreviewWindow::Export(const TExportKind& kind) {
  if (!whole_) return;
  Dispatch([this, &kind] {
    const std::string file = AskFile(this, kind, pages_.title);
    if (file.empty()) return;
    const TExportTarget target = ExportTargetOf(file, kind);
    RefuseReplacingUnasked(file, target);
    WriteReport(target.kind->format, pages_, target.file, TPageSelection::All(pages_.Count()));
    RememberExportFile(target.kind->suffix, QString::fromStdString(target.file));
  });
}

// The index is passed on unchecked: Page Up on the first page asks for -1. What follows therefore
// uses the index that the view reports, not the one given.
void TPreviewWindow::GoTo(int index) {
  view_->SetPageIndex(index);
  const int page = view_->PageIndex();
  const int count = view_->PageCount();
  pageLabel_->setText(QString::fromUtf8(whole_ ? "Página %1 de %2" : "Página %1 de %2...")
                          .arg(page + 1)
                          .arg(count));
  {
    // Setting the range or the value would emit valueChanged, whose handler calls GoTo again. With
    // no pages the range is still 1 to 1, and the entry is disabled below.
    const QSignalBlocker quiet(pageEntry_);
    pageEntry_->setRange(1, std::max(1, count));
    pageEntry_->setValue(page + 1);
  }
  pageEntry_->setEnabled(count > 1);
  first_->setEnabled(page > 0);
  prior_->setEnabled(page > 0);
  next_->setEnabled(page + 1 < count);
  last_->setEnabled(page + 1 < count);
}

void TPreviewWindow::ZoomBy(double factor) {
  ZoomTo(view_->Zoom() * factor, TFit::fNone);
}

// The zoom given counts only for fNone; the two fits replace it with one worked out from the
// viewport's size. Setting fit_ first makes later resizes follow the new choice.
void TPreviewWindow::ZoomTo(double zoom, TFit fit) {
  fit_ = fit;
  QSize room = scroll_->viewport()->size();
  switch (fit_) {
    case TFit::fNone:
      break;
    case TFit::fPageWidth:
      // The page's length brings in the vertical scroll bar.
      if (!scroll_->verticalScrollBar()->isVisible()) {
        // Room is kept for a bar that is not there yet. With a viewport of 1000 and a bar of 16
        // the page is fitted to 984; once the bar appears the viewport itself is 984, and the
        // resize that follows gives the same zoom instead of another one.
        room.rwidth() -= scroll_->verticalScrollBar()->sizeHint().width();
      }
      zoom = view_->ZoomToWidth(room);
      break;
    case TFit::fWholePage:
      zoom = view_->ZoomToFit(room);
      break;
  }
  view_->SetZoom(zoom);
  ShowZoom();
  const TUserSettings settings = UserSettings();
  // The zoom is read back from the view, so what is saved is what the view took.
  settings->setValue(kZoomKey, view_->Zoom());
  settings->setValue(kFitKey, fit_ == TFit::fPageWidth   ? "pageWidth"
                              : fit_ == TFit::fWholePage ? "wholePage"
                                                         : "");
  // The marked place moves with the zoom, so it is scrolled into view again; hit_ is -1 while
  // nothing is found.
  if (hit_ >= 0) MarkHit();
}

void TPreviewWindow::TakeZoomBox() {
  const QString text = zoomBox_->currentText().trimmed();
  if (text == QString::fromUtf8(kPageWidth)) return ZoomTo(view_->Zoom(), TFit::fPageWidth);
  if (text == QString::fromUtf8(kWholePage)) return ZoomTo(view_->Zoom(), TFit::fWholePage);
  // Accepts a percent sign and a decimal comma: "87,5%" becomes 87.5 and the zoom 0.875, which the
  // box then shows rounded. Text that is no number, zero or a negative one changes nothing, and
  // ShowZoom puts the current zoom back.
  QString number = text;
  number.remove('%').replace(',', '.');
  bool ok = false;
  const double percent = number.trimmed().toDouble(&ok);
  if (ok && percent > 0) {
    ZoomTo(percent / 100, TFit::fNone);
  } else {
    ShowZoom();
  }
}

// A fit is shown by its name and not by its percentage, so that Enter in the untouched box chooses
// the same fit again.
void TPreviewWindow::ShowZoom() {
  const QSignalBlocker quiet(zoomBox_);
  switch (fit_) {
    case TFit::fNone:
      zoomBox_->setEditText(QString("%1%").arg(std::lround(view_->Zoom() * 100)));
      break;
    case TFit::fPageWidth:
      zoomBox_->setEditText(QString::fromUtf8(kPageWidth));
      break;
    case TFit::fWholePage:
      zoomBox_->setEditText(QString::fromUtf8(kWholePage));
      break;
  }
}

bool TPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  // A zoom that fits the page follows the room the pages have.
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize && fit_ != TFit::fNone) {
    // Passes the fit on unchanged, where ZoomBy would end it.
    ZoomTo(view_->Zoom(), fit_);
  }
  return QDialog::eventFilter(watched, event);
}

// A text that differs from the last one is searched in all pages, and the page in view decides
// where to start. The same text again only steps from the last hit, even if the person has turned
// to another page since.
void TPreviewWindow::Find(int direction) {
  const QString text = search_->text();
  const int page = view_->PageIndex();
  if (text != searched_) {
    searched_ = text;
    hits_ = FindText(pages_, text);
    hit_ = -1;
    // The first place on the page shown or after it (before it, going back).
    const int count = static_cast<int>(hits_.size());
    if (direction > 0) {
      // With hits on pages 0, 3, 3 and 7 and page 3 shown, this stops at index 1, the first hit on
      // page 3. From page 8 it runs to the end, and the next line wraps to the first hit.
      for (hit_ = 0; hit_ < count && hits_[static_cast<std::size_t>(hit_)].page < page;) ++hit_;
      if (hit_ == count) hit_ = 0;
    } else {
      // The same hits going back from page 3 give index 2, the last one on that page. When every
      // hit lies after the page shown, the index falls to -1 and wraps to the last hit.
      for (hit_ = count - 1; hit_ >= 0 && hits_[static_cast<std::size_t>(hit_)].page > page;)
        --hit_;
      if (hit_ < 0) hit_ = count - 1;
    }
  } else if (!hits_.empty()) {
    const int count = static_cast<int>(hits_.size());
    // Adding count keeps the sum from going negative, where % would give a negative index: of four
    // hits, going back from index 0 gives (0 - 1 + 4) % 4 = 3.
    hit_ = (hit_ + direction + count) % count;
  }
  if (hits_.empty()) {
    // The start search above can leave 0 here for an empty list; -1 keeps ZoomTo from calling
    // MarkHit.
    hit_ = -1;
    found_->setText(text.isEmpty() ? QString() : QString::fromUtf8("Não encontrado"));
    view_->SetMark(-1, QRectF());
    return;
  }
  found_->setText(QString::fromUtf8("%1 de %2").arg(hit_ + 1).arg(hits_.size()));
  // The page is changed first, as MarkHit scrolls to a place on it.
  GoTo(hits_[static_cast<std::size_t>(hit_)].page);
  MarkHit();
}

// Needs a valid hit_: callers make sure that it is not negative, and at throws for an index
// outside the lists.
void TPreviewWindow::MarkHit() {
  const TTextHit& hit = hits_.at(static_cast<std::size_t>(hit_));
  const TPageText text = pages_.Page(hit.page).texts.at(hit.text);
  const QRectF box = PrintedBox(text, hit.from, hit.length, view_);
  view_->SetMark(hit.page, box);
  const QPointF centre = view_->WidgetPoint(box.center());
  // Scrolls only as far as needed to have the middle of the text in view, with 80 pixels around it
  // where possible.
  scroll_->ensureVisible(static_cast<int>(centre.x()), static_cast<int>(centre.y()), 80, 80);
}

// The scope comes before the window because it supplies the parent, and so it also ends after the
// window is destroyed.
void ShowPreview(TReportPages pages) {
  TModalScope scope;
  TPreviewWindow window(std::move(pages), scope.Parent());
  window.exec();
}

// The run goes first and calls ShowLaidOut as pages are done; its result then goes to ShowWhole.
// An EAbort from ShowLaidOut leaves through run, so neither ShowWhole nor exec is reached unless
// run itself catches it.
void ShowPreviewWhileRunning(
    const std::function<TReportPages(const std::function<void(const TReportPages&, int)>&)>& run) {
  TModalScope scope;
  TPreviewWindow window(scope.Parent());
  window.ShowWhole(
      run([&window](const TReportPages& pages, int done) { window.ShowLaidOut(pages, done); }));
  // The person may close the window after the last call of ShowLaidOut, when the run still ends
  // normally. Without this check exec would open the closed preview again.
  if (window.Closed()) return;
  window.exec();
}

/*
 * Edits a report definition in a dialog whose tabs all work on one TDesignerModel, the owner of
 * the text and its undo steps. The title, query and bands editors hold typed text of their own
 * until CommitEditors gathers it into one edit and applies it to the model. The model then calls
 * Sync, which brings the changed text back to the editors and the page. Undoing, trying out and
 * saving therefore commit first. The query and bands tabs are made on first use, so their pointers
 * are null until then and are tested wherever they are read.
 */
#include "qr/DesignerWindow.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <map>

#include "qr/PageView.h"
#include "qr/ReportDefinition.h"
#include "qr/WindowKeys.h"
#include "qr/designer/CodeEditor.h"
#include "qr/designer/DesignView.h"
#include "qr/designer/DesignerModel.h"
#include "qr/designer/EditedText.h"
#include "qr/designer/PageTab.h"
#include "qr/designer/QueryTab.h"
#include "qr/designer/ReadableText.h"
#include "qr/designer/UnsavedQuestion.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/LazyPage.h"
#include "vcl/ModalScope.h"

namespace {
// What the reader calls the bands' text in its messages: the line numbers are the editor's.
const char* const kBandsSource = "Faixas";
const char* const kTitleLabel = "Título";

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  // Push buttons in a QDialog are auto-default, so Enter in the title's field would otherwise
  // press one of them.
  button->setAutoDefault(false);
  return button;
}

bool IsBand(const TDfmObject& object) {
  return SameText(object.className, "TReportBand");
}

// The text's lines without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    // The last line may lack a line end, in which case it stops at the end of the text. "a\nb" and
    // "a\nb\n" both give two lines, and an empty text gives none.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}
}  // namespace

TDesignerWindow::TDesignerWindow(const std::string& file, TRuns runs, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<TDesignerModel>(file)), runs_(std::move(runs)) {
  setObjectName("qrDesigner");
  // The [*] is Qt's placeholder for the mark that setWindowModified shows or hides.
  caption_ = QString::fromUtf8("Editar relatório - ") +
             QString::fromStdString(std::filesystem::path(file).filename().string()) + "[*]";
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* form = new QFormLayout;
  title_ = new QLineEdit(this);
  title_->setObjectName("edtTitle");
  form->addRow(QString::fromUtf8(kTitleLabel), title_);
  top->addLayout(form, 1);
  undo_ = Button(this, "btnUndo", "Desfazer");
  redo_ = Button(this, "btnRedo", "Refazer");
  top->addWidget(undo_);
  top->addWidget(redo_);
  layout->addLayout(top);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("tabsDesigner");
  page_ = new TPageTab(*model_, tabs_);
  tabs_->addTab(page_, QString::fromUtf8("Página"));
  // The query's and the bands' editors are made as their tabs first show.
  queryPage_ = new TLazyPage([this](QWidget* page) { return MakeQueryTab(page); }, tabs_);
  tabs_->addTab(queryPage_, QString::fromUtf8("Consulta"));
  tabs_->addTab(new TLazyPage([this](QWidget* page) { return MakeBandsTab(page); }, tabs_),
                QString::fromUtf8(kBandsSource));
  tabs_->addTab(MakePagesTab(), QString::fromUtf8("Páginas"));
  layout->addWidget(tabs_);

  auto* buttons = new QHBoxLayout;
  QPushButton* tryOut = Button(this, "btnTryOut", "Testar");
  QPushButton* save = Button(this, "btnSave", "Salvar");
  QPushButton* close = Button(this, "btnClose", "Fechar");
  buttons->addStretch();
  buttons->addWidget(tryOut);
  buttons->addWidget(save);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(tryOut, &QPushButton::clicked, this, [this] { TryOut(); });
  connect(save, &QPushButton::clicked, this, [this] { Save(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(undo_, &QPushButton::clicked, this, [this] {
    Dispatch([this] {
      // What was typed but not applied goes to the model first, so the undo starts from the text
      // the person sees.
      CommitEditors();
      model_->Steps().undo();
    });
  });
  // Commits nothing first: a new step pushed on a QUndoStack drops those that could still be
  // redone.
  connect(redo_, &QPushButton::clicked, this, [this] { model_->Steps().redo(); });
  // Leaving a tab applies what its editors hold.
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this] { Dispatch([this] { CommitEditors(); }); });
  connect(title_, &QLineEdit::textChanged, this, [this] { ShowState(); });
  // Set only now that the widgets exist, because Sync reaches for the title, the page and the undo
  // buttons.
  model_->OnChanged = [this] { Sync(); };
  // A step's text shows before the steps count it; their own count enables undo and redo.
  connect(&model_->Steps(), &QUndoStack::indexChanged, this, [this] { ShowState(); });
  MakeKeys();
  // The page and its grid were made from the definition as it reads.
  ShowTitle();
  ShowState();
  resize(1200, 800);
}

TDesignerWindow::~TDesignerWindow() {
  // Keeps the model from calling Sync on a window that is already being taken apart.
  model_->OnChanged = nullptr;
}

void TDesignerWindow::MakeKeys() {
  for (const auto& [does, keys] : KeysOfWindow<TDesignerAction>()) {
    std::function<void()> act;
    switch (does) {
      case TDesignerAction::daSave:
        act = [this] { Save(); };
        break;
      case TDesignerAction::daUndo:
        // Goes through the button, whose click does nothing while it is disabled, so the key obeys
        // the same state as the mouse.
        act = [this] { undo_->click(); };
        break;
      case TDesignerAction::daRedo:
        act = [this] { redo_->click(); };
        break;
      default:
        continue;  // the page takes its own keys
    }
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText));
    connect(action, &QAction::triggered, this, act);
    addAction(action);
  }
}

TQueryTab& TDesignerWindow::Query() {
  // Asked for its effect: query_ is set by MakeQueryTab, which runs when the lazy page makes its
  // contents.
  queryPage_->Contents();
  return *query_;
}

QWidget* TDesignerWindow::MakeQueryTab(QWidget* page) {
  query_ = new TQueryTab(*model_, runs_.query, page);
  // Columns that the query tab finds are handed on to the page tab, so that the two tabs need not
  // know each other.
  query_->OnColumns = [this](const std::vector<TQueryColumn>& columns) {
    page_->SetColumns(columns);
  };
  for (QPlainTextEdit* editor : query_->findChildren<QPlainTextEdit*>()) ShowStateOnEdits(*editor);
  return query_;
}

QWidget* TDesignerWindow::MakeBandsTab(QWidget* page) {
  bands_ = new TCodeEditor(page, "edtBands", false);
  // Remembers what the editor was filled with; Sync compares against it to tell whether the person
  // has typed since.
  shownBands_ = DefinitionBands();
  bands_->setPlainText(shownBands_);
  // Connected after the fill, so that setting the first text does not count as an edit.
  ShowStateOnEdits(*bands_);
  return bands_;
}

void TDesignerWindow::ShowStateOnEdits(QPlainTextEdit& editor) {
  connect(&editor, &QPlainTextEdit::textChanged, this, [this] { ShowState(); });
}

QWidget* TDesignerWindow::MakePagesTab() {
  auto* tab = new QWidget(this);
  auto* layout = new QVBoxLayout(tab);
  auto* bar = new QHBoxLayout;
  QPushButton* prior = Button(tab, "btnPrior", "<");
  pageLabel_ = new QLabel(tab);
  pageLabel_->setObjectName("lblPage");
  QPushButton* next = Button(tab, "btnNext", ">");
  bar->addWidget(prior);
  bar->addWidget(pageLabel_);
  bar->addWidget(next);
  bar->addStretch();
  layout->addLayout(bar);
  view_ = new TPageView(tab);
  view_->SetZoom(0.75);
  auto* scroll = new QScrollArea(tab);
  scroll->setWidget(view_);
  layout->addWidget(scroll);
  connect(prior, &QPushButton::clicked, this, [this] { GoTo(view_->PageIndex() - 1); });
  connect(next, &QPushButton::clicked, this, [this] { GoTo(view_->PageIndex() + 1); });
  GoTo(0);
  return tab;
}

// The stretch of the text from the first band to the last, as offsets with the end exclusive.
// Anything that stands between two bands falls within it. The root must have at least one band,
// since both searches are dereferenced.
std::pair<std::size_t, std::size_t> TDesignerWindow::BandLines() const {
  const std::vector<TDfmObject>& children = model_->Source().Root().children;
  const auto first = std::find_if(children.begin(), children.end(), IsBand);
  const auto last = std::find_if(children.rbegin(), children.rend(), IsBand);
  return model_->Source().LinesOf(*first, *last);
}

int TDesignerWindow::FirstBandLine() const {
  const std::string& text = model_->Text();
  const auto begin = static_cast<std::ptrdiff_t>(BandLines().first);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + begin, '\n'));
}

void TDesignerWindow::ShowTitle() {
  // An editor that holds edits of its own keeps them until they are applied.
  const QString title = ToQString(model_->Definition().Title());
  // The field counts as untouched while it equals the title last shown. If "A" was shown and "B"
  // typed, a change elsewhere leaves "B" alone; once "B" is applied, shownTitle_ becomes "B" and
  // the field counts as untouched again.
  if (title_->text() == shownTitle_ && title != shownTitle_) title_->setText(title);
  shownTitle_ = title;
}

void TDesignerWindow::Sync() {
  ShowTitle();
  if (query_) query_->Reload();
  if (bands_) {
    const QString bands = DefinitionBands();
    // The same rule as for the title: new text replaces the editor's only when the person has not
    // typed in it. Skipping equal text also spares the cursor, which setPlainText would move to
    // the start.
    if (bands_->toPlainText() == shownBands_ && bands != shownBands_) bands_->setPlainText(bands);
    shownBands_ = bands;
  }
  page_->Refresh();
  ShowState();
}

// Runs on each keystroke in the editors as well as on the model's changes, so it only reads state
// and must not commit anything.
void TDesignerWindow::ShowState() {
  setWindowTitle(caption_);
  setWindowModified(Modified());
  undo_->setEnabled(model_->Steps().canUndo());
  redo_->setEnabled(model_->Steps().canRedo());
}

QString TDesignerWindow::DefinitionBands() const {
  const auto [begin, end] = BandLines();
  std::string readable;
  for (const std::string& line : Lines(model_->Text().substr(begin, end - begin))) {
    // The editor shows the literals in readable form, not the bytes stored in the file;
    // AddBandsEdit has to turn them back.
    readable += ReadableLiterals(line) + "\n";
  }
  QString bands = ToQString(AnsiString(readable));
  // Without this the editor would show an empty line after the last band.
  if (bands.endsWith('\n')) bands.chop(1);
  return bands;
}

bool TDesignerWindow::Modified() const {
  // A tab not made yet holds no edits.
  return model_->Modified() || (query_ && query_->Pending()) ||
         (bands_ && bands_->toPlainText() != DefinitionBands()) ||
         title_->text() != ToQString(model_->Definition().Title());
}

void TDesignerWindow::AddTitleEdit(TSourceEdit& edit) const {
  const AnsiString title = EditedLine(title_->text(), kTitleLabel);
  // Adding no edit for an unchanged title keeps a commit from rewriting the property.
  if (title == model_->Definition().Title()) return;
  model_->Source().SetProperty(edit, model_->Source().Root(), "Title", TextValue(title));
}

void TDesignerWindow::AddBandsEdit(TSourceEdit& edit) const {
  if (!bands_) return;
  const auto [begin, end] = BandLines();
  const std::string& text = model_->Text();
  // A line the person left as it was shown keeps its bytes; an edited one is written as the file
  // writes its texts.
  std::map<std::string, std::string> stored;
  for (const std::string& line : Lines(text.substr(begin, end - begin))) {
    // Keyed by the form shown in the editor, so an untouched line finds its original bytes even
    // after it has moved.
    stored.emplace(ReadableLiterals(line), line);
  }
  std::string edited;
  for (const AnsiString& line : EditedLines(bands_->toPlainText(), kBandsSource)) {
    const auto kept = stored.find(line.bytes());
    edited += (kept != stored.end() ? kept->second : StoredLiterals(line.bytes())) + "\n";
  }
  // Merely opening the tab must not change the definition, so text that comes out the same adds no
  // edit.
  if (edited == text.substr(begin, end - begin)) return;
  // Read first as the editor numbers its lines, so that a fault names the editor's line.
  TReportDefinition::Read(text.substr(0, begin) + edited + text.substr(end), kBandsSource,
                          2 - FirstBandLine());
  edit.Replace(begin, end, edited);
}

void TDesignerWindow::CommitEditors() {
  // All the editors add to one edit, worked out against the same text. An exception from any of
  // them comes before Apply, so the model is never left with only some of the changes.
  TSourceEdit edit;
  AddTitleEdit(edit);
  if (query_) query_->AddEdits(edit);
  AddBandsEdit(edit);
  model_->Apply(edit, QString::fromUtf8("Editar os textos"));
}

void TDesignerWindow::TryOut() {
  Dispatch([this] {
    CommitEditors();
    // Read from the model's text and not from the file, so a trial shows changes that are not
    // saved yet.
    auto definition = TReportDefinition::Read(model_->Text(), model_->File());
    std::vector<TQueryColumn> columns;
    pages_ = runs_.pages(*definition, columns);
    page_->SetColumns(columns);
    page_->SetTried(pages_);
    // The view gets a pointer, which is why the pages live in a member and not in a local
    // variable.
    view_->SetPages(&pages_);
    GoTo(0);
    // The pages tab is the last one added. The switch commits the editors again, which by now hold
    // nothing new.
    tabs_->setCurrentIndex(tabs_->count() - 1);
  });
}

void TDesignerWindow::ShowColumns() {
  Dispatch([this] {
    auto definition = TReportDefinition::Read(model_->Text(), model_->File());
    page_->SetColumns(runs_.columns(*definition));
  });
}

bool TDesignerWindow::Save() {
  bool done = false;
  Dispatch([this, &done] {
    try {
      CommitEditors();
    } catch (const EReadError& e) {
      // Thrown again as the same type, with a lead-in that tells the person that nothing was
      // saved.
      throw EReadError(AnsiString::FromUtf8("A definição não foi salva: ") + e.Message());
    }
    if (model_->Save()) {
      done = true;
    } else {
      switch (AskChanged(this)) {
        case TChangedAnswer::caReload:
          // Leaves done false: after a reload nothing was written, and a close that asked for the
          // save is called off.
          model_->Reload();
          break;
        case TChangedAnswer::caSave:
          done = model_->Save(true);
          break;
        case TChangedAnswer::caCancel:
          break;
      }
    }
    // Stays true once a save has succeeded, whatever a later one does.
    saved_ = saved_ || done;
  });
  ShowState();
  return done;
}

// QDialog sends Esc and the window's close button here as well as btnClose, so the question about
// unsaved edits is asked in one place. Returning without the base call keeps the window open, also
// when the save did not go through.
void TDesignerWindow::reject() {
  if (Modified()) {
    switch (AskUnsaved(this)) {
      case TUnsavedAnswer::uaSave:
        if (!Save()) return;
        break;
      case TUnsavedAnswer::uaDiscard:
        break;
      case TUnsavedAnswer::uaCancel:
        return;
    }
  }
  QDialog::reject();
}

void TDesignerWindow::GoTo(int index) {
  view_->SetPageIndex(index);
  // The number is read back from the view and not taken from index, so the label names the page
  // the view really holds. Without pages it stays empty.
  pageLabel_->setText(view_->PageCount() == 0 ? QString()
                                              : QString::fromUtf8("Página %1 de %2")
                                                    .arg(view_->PageIndex() + 1)
                                                    .arg(view_->PageCount()));
}

bool RunDesigner(const std::string& file, const TDesignerWindow::TRuns& runs) {
  TModalScope scope;
  TDesignerWindow window(file, runs, scope.Parent());
  // The query's columns fill the field list as the designer opens; the report runs on Testar.
  window.ShowColumns();
  window.exec();
  // True when any save went through while the window was open, even if later edits were discarded.
  return window.Saved();
}

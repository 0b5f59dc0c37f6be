#include "qr/DesignerWindow.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "qr/PageView.h"
#include "qr/ReportDefinition.h"
#include "qr/WholeFile.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/ModalScope.h"

namespace {
// What the reader calls the bands' text in its messages: the line numbers are the editor's.
const char* const kBandsSource = "Faixas";
const char* const kTitleLabel = "Título";

struct TTextTab {
  const char* name;
  const char* label;
};
// In the order of the query's texts in TDesignedParts.
constexpr TTextTab kTextTabs[] = {{"edtSql", "Padrão"},
                                  {"edtSqlOracle", "Oracle"},
                                  {"edtSqlMssql", "MS SQL Server"},
                                  {"edtSqlIb", "InterBase"}};

std::vector<AnsiString>& TextOf(TDesignedParts& parts, std::size_t i) {
  std::vector<AnsiString>* texts[] = {&parts.sql, &parts.sqlOracle, &parts.sqlMssql, &parts.sqlIb};
  return *texts[i];
}

QString Joined(const std::vector<AnsiString>& lines) {
  QStringList out;
  for (const AnsiString& line : lines) out << ToQString(line);
  return out.join('\n');
}

// An editor's line in the code page. A character that the code page has no byte for would change
// on the way into the definition, so the line is refused, named by where it stands.
AnsiString EditedLine(const QString& line, const std::string& where) {
  AnsiString out;
  if (!FromQStringExactly(line, out)) {
    throw EReadError(AnsiString::FromUtf8(where + ": caracteres que o código de página "
                                                  "Windows-1252 não representa: ") +
                     OutsideWin1252(line));
  }
  return out;
}

// The lines of an editor's text, named in a refusal by the editor and the line.
std::vector<AnsiString> EditedLines(const QString& text, const char* editor) {
  std::vector<AnsiString> lines;
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) {
    const std::string where = std::string(editor) + ", line " + std::to_string(lines.size() + 1);
    lines.push_back(EditedLine(line, where));
  }
  return lines;
}

QPlainTextEdit* CodeEditor(QWidget* parent, const char* name) {
  auto* editor = new QPlainTextEdit(parent);
  editor->setObjectName(name);
  editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  return editor;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}
}  // namespace

TDesignerWindow::TDesignerWindow(std::string file, TRunner run, QWidget* parent)
    : QDialog(parent),
      file_(std::move(file)),
      run_(std::move(run)),
      parts_(SplitDefinition(ReadDefinitionText(file_))) {
  setObjectName("qrDesigner");
  setWindowTitle(QString::fromUtf8("Editar relatório - ") +
                 QString::fromStdString(std::filesystem::path(file_).filename().string()));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  title_ = new QLineEdit(ToQString(parts_.title), this);
  title_->setObjectName("edtTitle");
  form->addRow(QString::fromUtf8(kTitleLabel), title_);
  layout->addLayout(form);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("tabsDesigner");
  tabs_->addTab(MakeQueryTab(), QString::fromUtf8("Consulta"));
  bands_ = CodeEditor(this, "edtBands");
  bands_->setPlainText(ToQString(AnsiString(parts_.bands)));
  tabs_->addTab(bands_, QString::fromUtf8(kBandsSource));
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
  connect(save, &QPushButton::clicked, this, [this] { Dispatch([this] { Save(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  resize(900, 700);
}

QWidget* TDesignerWindow::MakeQueryTab() {
  auto* dialects = new QTabWidget(this);
  dialects->setObjectName("tabsQuery");
  for (std::size_t i = 0; i < std::size(kTextTabs); ++i) {
    texts_[i] = CodeEditor(dialects, kTextTabs[i].name);
    texts_[i]->setPlainText(Joined(TextOf(parts_, i)));
    dialects->addTab(texts_[i], QString::fromUtf8(kTextTabs[i].label));
  }
  return dialects;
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

std::string TDesignerWindow::EditedText() const {
  TDesignedParts edited = parts_;
  edited.title = EditedLine(title_->text(), kTitleLabel);
  for (std::size_t i = 0; i < std::size(kTextTabs); ++i) {
    TextOf(edited, i) = EditedLines(texts_[i]->toPlainText(), kTextTabs[i].label);
  }
  const std::vector<AnsiString> bands = EditedLines(bands_->toPlainText(), kBandsSource);
  edited.bands.clear();
  for (std::size_t i = 0; i < bands.size(); ++i) {
    edited.bands += (i == 0 ? "" : "\n") + bands[i].bytes();
  }
  return JoinDefinition(edited);
}

void TDesignerWindow::TryOut() {
  Dispatch([this] {
    auto definition = TReportDefinition::Read(EditedText(), kBandsSource);
    pages_ = run_(*definition);
    view_->SetPages(&pages_);
    GoTo(0);
    tabs_->setCurrentIndex(tabs_->count() - 1);
  });
}

void TDesignerWindow::Save() {
  std::string text;
  try {
    const std::string edited = EditedText();
    TReportDefinition::Read(edited, kBandsSource);
    // What goes to the file is read once more as it will stand there.
    text = CanonicalDefinition(edited);
    TReportDefinition::Read(text, file_);
  } catch (const EReadError& e) {
    throw EReadError(AnsiString::FromUtf8("A definição não foi salva: ") + e.Message());
  }
  WriteWholeFile(file_, text);
  saved_ = true;
}

void TDesignerWindow::GoTo(int index) {
  view_->SetPageIndex(index);
  pageLabel_->setText(view_->PageCount() == 0 ? QString()
                                              : QString::fromUtf8("Página %1 de %2")
                                                    .arg(view_->PageIndex() + 1)
                                                    .arg(view_->PageCount()));
}

bool RunDesigner(const std::string& file, const TDesignerWindow::TRunner& run) {
  TModalScope scope;
  TDesignerWindow window(file, run, scope.Parent());
  // The designer runs the report as it opens, before the person sees it.
  window.TryOut();
  window.exec();
  return window.Saved();
}

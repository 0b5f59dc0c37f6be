/*
 * Lets the user edit the report query's texts and try the query out. Text goes from the definition
 * into the editors in Reload and comes back as source edits built by AddEdits, which Commit
 * applies to the model. Test commits first, then reads a separate definition from the model's text
 * and opens that one, so the run sees what the editors hold. shown_ remembers the text last taken
 * from the definition and tells an untouched editor from an edited one. The editors, shown_,
 * kDialects and DefinitionTexts are paired by index, so their orders must agree.
 */
#include "qr/designer/QueryTab.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/DataSet.h"
#include "db/Fields.h"
#include "db/Params.h"
#include "lib/DataModule.h"
#include "qr/ReportDefinition.h"
#include "qr/designer/CodeEditor.h"
#include "qr/designer/DesignerModel.h"
#include "qr/designer/EditedText.h"
#include "qr/designer/FieldSpelling.h"
#include "qr/designer/PropertyKinds.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"

namespace {
// One row per editor. label is both the tab's title and the name EditedLines is given for the
// text; property is the one AddEdits sets or removes.
struct TDialectText {
  const char* editor;
  const char* label;
  const char* property;
};
// In the order of TSqlDialect.
constexpr TDialectText kDialects[] = {{"edtSql", "Padrão", "SQL.Strings"},
                                      {"edtSqlOracle", "Oracle", "SQL_ORACLE.Strings"},
                                      {"edtSqlMssql", "MS SQL Server", "SQL_MSSQL.Strings"},
                                      {"edtSqlIb", "InterBase", "SQL_IB.Strings"},
                                      {"edtSqlPg", "PostgreSQL", "SQL_PG.Strings"}};
// The rows Testar shows of a result.
constexpr int kShownRows = 500;

QTableWidget* Table(QWidget* parent, const char* name) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(name);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->setDefaultSectionSize(20);
  return table;
}

// A null gives an empty cell, so it looks the same as an empty text.
QString Cell(const Variant& value) {
  return value.IsNull() ? QString() : ToQString(value.AsText());
}
}  // namespace

TQueryTab::TQueryTab(TDesignerModel& model, TOpener open, QWidget* parent)
    : QWidget(parent), model_(model), open_(std::move(open)) {
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Vertical, this);
  dialects_ = new QTabWidget(split);
  dialects_->setObjectName("tabsQuery");
  for (std::size_t i = 0; i < std::size(kDialects); ++i) {
    texts_[i] = new TCodeEditor(dialects_, kDialects[i].editor, true);
    dialects_->addTab(texts_[i], QString::fromUtf8(kDialects[i].label));
  }
  auto* below = new QWidget(split);
  auto* belowLayout = new QVBoxLayout(below);
  belowLayout->setContentsMargins(0, 0, 0, 0);
  auto* test = new QPushButton(QString::fromUtf8("Testar a consulta"), below);
  test->setObjectName("btnTestQuery");
  // Qt makes a push button in a dialog an auto-default one, and Enter could then run the query.
  test->setAutoDefault(false);
  error_ = new QLabel(below);
  error_->setObjectName("lblQueryError");
  error_->setWordWrap(true);
  error_->setStyleSheet("color: #a00000");
  auto* tables = new QSplitter(Qt::Horizontal, below);
  params_ = Table(tables, "tblParams");
  params_->setColumnCount(3);
  params_->setHorizontalHeaderLabels(
      {QString::fromUtf8("Parâmetro"), QString::fromUtf8("Tipo"), QString::fromUtf8("Valor")});
  rows_ = Table(tables, "tblRows");
  tables->setStretchFactor(1, 3);
  belowLayout->addWidget(test);
  belowLayout->addWidget(error_);
  belowLayout->addWidget(tables);
  layout->addWidget(split);
  connect(test, &QPushButton::clicked, this, [this] { Dispatch([this] { Test(); }); });
  // Comes last because it fills texts_ and params_, which must exist by now.
  Reload();
}

// The order is that of kDialects, because the callers pair these texts with the editors by index.
std::vector<std::vector<AnsiString>> TQueryTab::DefinitionTexts() const {
  const TADOIBQuery& query = *model_.Definition().Query();
  return {query.SQL(), query.SQL_ORACLE(), query.SQL_MSSQL(), query.SQL_IB(), query.SQL_PG()};
}

void TQueryTab::Reload() {
  const auto texts = DefinitionTexts();
  for (std::size_t i = 0; i < std::size(kDialects); ++i) {
    const QString text = JoinedLines(texts[i]);
    // An editor is refilled only while it still holds what it was last given. The second test
    // skips a refill with the same text, which in Qt's text editors would drop the undo history
    // and the cursor's place.
    if (texts_[i]->toPlainText() == shown_[i] && text != shown_[i]) texts_[i]->setPlainText(text);
    // Updated even for an editor that was skipped. Given A, edited to B, with the definition now
    // at C, the editor keeps B and still counts as edited; once the definition holds B, it counts
    // as untouched again.
    shown_[i] = text;
  }
  ShowParams();
}

bool TQueryTab::Pending() const {
  const auto texts = DefinitionTexts();
  for (std::size_t i = 0; i < std::size(kDialects); ++i) {
    // Compares with the definition and not with shown_, so an edit typed back to the definition's
    // text is not pending.
    if (texts_[i]->toPlainText() != JoinedLines(texts[i])) return true;
  }
  return false;
}

void TQueryTab::Commit() {
  TSourceEdit edit;
  // The edits are gathered before anything is applied, so a text that EditedLines rejects leaves
  // the definition as it was.
  AddEdits(edit);
  model_.Apply(edit, QString::fromUtf8("Alterar a consulta"));
}

void TQueryTab::AddEdits(TSourceEdit& edit) const {
  const auto texts = DefinitionTexts();
  const TDefinitionSource& source = model_.Source();
  const TDfmObject* query = source.Find(model_.Definition().Query()->Name());
  for (std::size_t i = 0; i < std::size(kDialects); ++i) {
    const std::vector<AnsiString> lines = EditedLines(texts_[i]->toPlainText(), kDialects[i].label);
    // A text without changes adds no edit, which leaves its property as the source writes it.
    if (lines == texts[i]) continue;
    if (lines.empty()) {
      source.RemoveProperty(edit, *query, kDialects[i].property);
    } else {
      source.SetProperty(edit, *query, kDialects[i].property, LinesValue(lines));
    }
  }
}

// Shows the values the model's own definition holds; ShowRows later replaces the third column with
// those of the run.
void TQueryTab::ShowParams() {
  TParams& params = *model_.Definition().Query()->GetIBParams();
  params_->setRowCount(params.Count());
  for (int i = 0; i < params.Count(); ++i) {
    const TParam& param = *params.Items(i);
    params_->setItem(i, 0, new QTableWidgetItem(ToQString(param.Name())));
    params_->setItem(i, 1, new QTableWidgetItem(QString::fromUtf8(TypeCaption(param.DataType()))));
    params_->setItem(i, 2, new QTableWidgetItem(Cell(param.Value())));
  }
}

void TQueryTab::ShowError(const QString& message) {
  error_->setText(message);
  // PostgreSQL says "LINE 3:", Firebird "line 3, column 5".
  const QRegularExpressionMatch line =
      QRegularExpression("\\bline (\\d+)", QRegularExpression::CaseInsensitiveOption)
          .match(message);
  // Without a line number or a data module to give the dialect, the message is shown and the
  // cursor stays where it is.
  if (!line.hasMatch() || !dtmDBGeral) return;
  auto dialect = static_cast<std::size_t>(dtmDBGeral->Dialect());
  // A dialect with an empty editor runs the default text, so the line is counted in the first
  // editor.
  if (texts_[dialect]->toPlainText().isEmpty()) dialect = 0;
  dialects_->setCurrentIndex(static_cast<int>(dialect));
  texts_[dialect]->GoToLine(line.captured(1).toInt());
}

void TQueryTab::Test() {
  Commit();
  error_->clear();
  auto definition = TReportDefinition::Read(model_.Text(), model_.File());
  try {
    open_(*definition);
  } catch (const EDatabaseError& e) {
    // clear() empties the cells but keeps the table's size, so both counts go to 0 and no old
    // result stands beside the new error.
    rows_->clear();
    rows_->setRowCount(0);
    rows_->setColumnCount(0);
    ShowError(ToQString(e.Message()));
    return;
  }
  ShowRows(*definition);
  // The opener leaves the query open; by now ShowRows has copied what it shows.
  definition->Query()->Close();
}

void TQueryTab::ShowRows(TReportDefinition& definition) {
  TDataSet& rows = *definition.Query()->Query();
  const std::vector<TQueryColumn> columns = SpelledAsDefinition(ColumnsOf(rows), definition);
  QStringList headers;
  for (const TQueryColumn& column : columns) headers << ToQString(column.name);
  rows_->clear();
  rows_->setColumnCount(static_cast<int>(columns.size()));
  rows_->setHorizontalHeaderLabels(headers);
  rows_->setRowCount(0);
  int row = 0;
  // Stops at the end of the rows or after kShownRows of them, whichever comes first.
  for (rows.First(); !rows.Eof() && row < kShownRows; rows.Next(), ++row) {
    rows_->insertRow(row);
    for (int i = 0; i < rows.FieldCount(); ++i) {
      rows_->setItem(row, i, new QTableWidgetItem(ToQString(rows.Fields(i)->AsString())));
    }
  }
  TParams& params = *definition.Query()->GetIBParams();
  // The table's rows were laid out by ShowParams from the model's definition, so the loop is
  // bounded by both counts.
  for (int i = 0; i < params.Count() && i < params_->rowCount(); ++i) {
    params_->setItem(i, 2, new QTableWidgetItem(Cell(params.Items(i)->Value())));
  }
  if (OnColumns) OnColumns(columns);
}

/*
 * Runs the modal pick list from a selection text to a new one. The keys in the text become checked
 * rows of a TRowsModel over the dataset, the dialog's controls change that model directly, and on
 * OK the checked rows are turned back into keys. The labels follow the model through one closure,
 * called after each filter change and by the model when checks change. Reading rows moves the
 * dataset's current record, so the result is written before the dataset goes back to its first
 * record.
 */
#include "qsl/PesquisaLista.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "qsl/BtnPesquisa.h"
#include "qsl/KeyTexts.h"
#include "qsl/ListView.h"
#include "qsl/PickSummary.h"
#include "qsl/RowsModel.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/ModalScope.h"

// Empty keys between commas are kept: "01,,12" gives "01", "" and "12", and "01," gives "01" and
// "". Only the wholly empty text gives no keys.
std::vector<AnsiString> SelectionKeys(const AnsiString& selection) {
  std::vector<AnsiString> keys;
  std::string key;
  for (char c : selection.bytes()) {
    if (c == ',') {
      keys.emplace_back(key);
      key.clear();
    } else {
      key += c;
    }
  }
  if (!selection.IsEmpty()) keys.emplace_back(key);
  return keys;
}

namespace {
// Checks every row whose key the selection holds, each key found through the list's keys.
void CheckChosen(TRowsModel& model, const AnsiString& selection) {
  // Without this, the loop below would take the empty text for one empty key and check the rows
  // whose key is blank.
  if (selection.IsEmpty()) return;
  const TKeyTexts& keys = model.Keys();
  std::vector<int> rows;
  const std::string_view text = selection.bytes();
  for (std::size_t from = 0;;) {
    // With no comma left, find gives npos, which min turns into the text's end, so the last key
    // takes the same path. For "01,12" the pieces are 0 to 2 and 3 to 5, and 5 being the size ends
    // the loop.
    const std::size_t comma = std::min(text.find(',', from), text.size());
    // Several rows may share a key; all of them are checked.
    for (int row = keys.Find(text.substr(from, comma - from)); row >= 0; row = keys.NextSame(row))
      rows.push_back(row);
    if (comma == text.size()) break;
    from = comma + 1;
  }
  // The rows go in one call so that the model signals its change once.
  model.CheckRows(rows);
}

// The checked rows' keys in the dataset's order, and the names the list showed for the first of
// them, those the summary shows.
void WriteChosen(const TRowsModel& model, const QString& caption, AnsiString& selection) {
  std::string written;
  std::vector<QString> names;
  int count = 0;
  const int nameColumn = model.NameColumn();
  // Goes through the source rows, not the shown ones: a checked row that the filter hides is
  // written too, and sorting the list does not change the order of the keys.
  for (int row = 0; row < model.TotalRows(); ++row) {
    if (!model.Checked(row)) continue;
    const AnsiString key = model.Key(row);
    if (count++ > 0) written += ',';
    written += key.bytes();
    // Past the tenth name only the names stop; counting and writing keys go on.
    if (names.size() == static_cast<std::size_t>(kPickSummaryNames)) continue;
    // The column is -1 when the model has no columns; then, as for a blank name, the key stands in
    // for the name.
    const AnsiString name = nameColumn < 0 ? AnsiString() : model.Text(row, nameColumn).Trim();
    names.push_back(ToQString(name.IsEmpty() ? key : name));
  }
  selection = AnsiString(std::move(written));
  NotePickedSelection(selection, FromQString(PickSummary(caption, count, names)));
}
}  // namespace

void PesquisaLista(TDataSource* source, const AnsiString& keyField, const AnsiString& title, bool,
                   AnsiString& selection) {
  TDataSet* dataset = source ? source->DataSet() : nullptr;
  if (!dataset)
    throw EInvalidOperation(AnsiString::FromUtf8("A lista de escolha não tem conjunto de dados."));
  // Pos gives 0 when there is no bar, and the whole title is then the caption. "Clientes|Nada
  // aqui" gives the caption "Clientes" and the empty text "Nada aqui".
  const int bar = title.Pos("|");
  const QString caption = ToQString(bar ? title.SubString(1, bar - 1) : title);
  const QString emptyList =
      ToQString(bar ? title.SubString(bar + 1, title.Length() - bar) : AnsiString());

  // Declared before the dialog so that it is destroyed after the view that reads it. It also
  // throws for a closed dataset before a window is made.
  TRowsModel model(*dataset, keyField);
  model.SetCheckable(true);
  // Done before OnCheckedChanged is set, so these checks call nothing; the first showState below
  // counts them.
  CheckChosen(model, selection);

  TModalScope scope;
  QDialog dialog(scope.Parent());
  dialog.setObjectName("vclPickList");
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  auto* filter = new QLineEdit(&dialog);
  filter->setObjectName("filter");
  filter->setPlaceholderText(QString::fromUtf8("Filtrar"));
  const QString listName = "pickList/" + caption;
  QTableView* view = MakeListView(&dialog, model, listName);
  view->setAccessibleName(caption);
  auto* empty = new QLabel(&dialog);
  empty->setObjectName("emptyText");
  auto* tools = new QHBoxLayout;
  auto* all = new QPushButton(QString::fromUtf8("&Marcar todos"), &dialog);
  all->setObjectName("selectAll");
  auto* none = new QPushButton(QString::fromUtf8("&Desmarcar todos"), &dialog);
  none->setObjectName("selectNone");
  auto* checkedOnly = new QCheckBox(QString::fromUtf8("&Somente selecionados"), &dialog);
  checkedOnly->setObjectName("checkedOnly");
  auto* count = new QLabel(&dialog);
  count->setObjectName("count");
  tools->addWidget(all);
  tools->addWidget(none);
  tools->addWidget(checkedOnly);
  tools->addStretch();
  tools->addWidget(count);
  QDialogButtonBox* buttons = MakeListButtons(&dialog);
  layout->addWidget(filter);
  layout->addWidget(view);
  layout->addWidget(empty);
  layout->addLayout(tools);
  layout->addWidget(buttons);
  dialog.resize(600, 440);

  // An empty list says what the title's second part says, when it has one.
  const auto showState = [&] {
    count->setText(PickCountText(model.CheckedCount(), model.TotalRows()));
    // TotalRows tells a list with no records from one whose rows the filter or the check box
    // hides; the title's own text is only for the first case.
    empty->setText(model.TotalRows() == 0 && bar
                       ? emptyList
                       : QString::fromUtf8("Nenhum registro encontrado."));
    empty->setVisible(model.rowCount() == 0);
  };
  showState();
  model.OnCheckedChanged = showState;
  QObject::connect(filter, &QLineEdit::textChanged, &dialog, [&](const QString& text) {
    model.Filter(text);
    showState();
  });
  QObject::connect(checkedOnly, &QCheckBox::toggled, &dialog, [&](bool only) {
    model.ShowCheckedOnly(only);
    showState();
  });
  // Both buttons touch only the rows shown, so a filter limits what they change. The count needs
  // no call here, since CheckShown calls OnCheckedChanged.
  QObject::connect(all, &QPushButton::clicked, &dialog, [&] { model.CheckShown(true); });
  QObject::connect(none, &QPushButton::clicked, &dialog, [&] { model.CheckShown(false); });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  LeadIntoList(filter, view);
  PrepareFilterWhileIdle(view, model);
  filter->setFocus();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The widths are kept after a cancel too.
  RememberColumnWidths(*view, listName);
  if (accepted) WriteChosen(model, caption, selection);
  dataset->First();
}

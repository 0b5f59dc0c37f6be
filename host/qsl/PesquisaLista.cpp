#include "qsl/PesquisaLista.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "db/DataSet.h"
#include "db/DataSource.h"
#include "qsl/BtnPesquisa.h"
#include "qsl/RowsModel.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/ModalScope.h"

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
QString CountText(int count) {
  return QString::number(count) +
         (count == 1 ? QString::fromUtf8(" selecionado") : QString::fromUtf8(" selecionados"));
}
}  // namespace

void PesquisaLista(TDataSource* source, const AnsiString& keyField, const AnsiString& title, bool,
                   AnsiString& selection) {
  TDataSet* dataset = source ? source->DataSet() : nullptr;
  if (!dataset)
    throw EInvalidOperation(AnsiString::FromUtf8("A lista de escolha não tem conjunto de dados."));
  const int bar = title.Pos("|");
  const AnsiString caption = bar ? title.SubString(1, bar - 1) : title;
  const AnsiString emptyText = bar ? title.SubString(bar + 1, title.Length() - bar) : AnsiString();

  TRowsModel model(*dataset, keyField);
  model.SetCheckable(true);
  const std::vector<AnsiString> chosen = SelectionKeys(selection);
  const std::set<AnsiString> already(chosen.begin(), chosen.end());
  for (int row = 0; row < model.TotalRows(); ++row) {
    if (already.count(model.Key(row))) model.SetChecked(row, true);
  }

  TModalScope scope;
  QDialog dialog(scope.Parent());
  dialog.setObjectName("vclPickList");
  dialog.setWindowTitle(ToQString(caption));
  auto* layout = new QVBoxLayout(&dialog);
  auto* filter = new QLineEdit(&dialog);
  filter->setObjectName("filter");
  filter->setPlaceholderText(QString::fromUtf8("Filtrar"));
  auto* view = new QTableView(&dialog);
  view->setObjectName("rows");
  view->setModel(&model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  const int charWidth = QFontMetrics(view->font()).averageCharWidth();
  for (int c = 0; c < model.columnCount(); ++c) {
    view->setColumnWidth(c, std::max(40, model.ColumnWidth(c) * charWidth + (c == 0 ? 32 : 12)));
  }
  auto* empty = new QLabel(ToQString(emptyText), &dialog);
  empty->setObjectName("emptyText");
  empty->setVisible(model.TotalRows() == 0);
  auto* tools = new QHBoxLayout;
  auto* all = new QPushButton(QString::fromUtf8("Marcar todos"), &dialog);
  all->setObjectName("selectAll");
  auto* none = new QPushButton(QString::fromUtf8("Desmarcar todos"), &dialog);
  none->setObjectName("selectNone");
  auto* count = new QLabel(CountText(model.CheckedCount()), &dialog);
  count->setObjectName("count");
  tools->addWidget(all);
  tools->addWidget(none);
  tools->addStretch();
  tools->addWidget(count);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Cancelar"));
  layout->addWidget(filter);
  layout->addWidget(view);
  layout->addWidget(empty);
  layout->addLayout(tools);
  layout->addWidget(buttons);
  dialog.resize(560, 420);

  model.OnCheckedChanged = [&] { count->setText(CountText(model.CheckedCount())); };
  QObject::connect(filter, &QLineEdit::textChanged,
                   [&](const QString& text) { model.Filter(text); });
  QObject::connect(all, &QPushButton::clicked, [&] { model.CheckShown(true); });
  QObject::connect(none, &QPushButton::clicked, [&] { model.CheckShown(false); });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  filter->setFocus();
  if (dialog.exec() != QDialog::Accepted) return;

  AnsiString written;
  bool first = true;
  for (int row = 0; row < model.TotalRows(); ++row) {
    if (!model.Checked(row)) continue;
    if (!first) written += ",";
    written += model.Key(row);
    first = false;
  }
  selection = written;
  NotePickedSelection(written);
}

/*
 * Builds the window that lists the keyboard shortcuts. ShowKeys first looks among the parent's
 * direct children for a dialog named appKeys and only brings that one forward; otherwise it asks
 * KeyLines for the rows, fills a read-only table of two columns and sizes the dialog to its
 * contents. The dialog deletes itself on closing, so the object name is the only state kept
 * between calls.
 */
#include "app/KeysWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

#include "frm/ReportKeys.h"
#include "qr/WindowKeys.h"
#include "qsl/BtnPesquisa.h"
#include "vcl/KeyNames.h"

namespace {
struct TKeyLine {
  QString keys;
  QString action;
};

// The report and window keys come from the tables kReportKeys and kWindowKeys, so an entry added
// there shows up here by itself. The lines after them are written by hand and must be changed
// whenever those keys change. The order of the vector is the order of the rows.
std::vector<TKeyLine> KeyLines() {
  std::vector<TKeyLine> lines;
  for (const TReportKey& key : kReportKeys) {
    lines.push_back({KeyNames(key.keys), QString::fromUtf8(key.action)});
  }
  for (const TWindowKey& key : kWindowKeys) {
    lines.push_back({KeyNames(key.keys), QString::fromUtf8(key.action)});
  }
  lines.push_back({KeyNames(kSearchKeys),
                   QString::fromUtf8("Abrir a pesquisa do campo ou do filtro com o foco; numa "
                                     "data, o calendário")});
  lines.push_back(
      {KeyNames("F1"), QString::fromUtf8("Abrir o guia do usuário na seção da janela em uso")});
  lines.push_back({KeyNames("Tab"), QString::fromUtf8("Ir para o próximo campo")});
  lines.push_back({KeyNames("Shift+Tab"), QString::fromUtf8("Voltar ao campo anterior")});
  lines.push_back({KeyNames("Up, Down"),
                   QString::fromUtf8("Escolher a opção de um filtro, o relatório da lista ou o "
                                     "dia do calendário")});
  lines.push_back({KeyNames("Space"), QString::fromUtf8("Marcar ou desmarcar a linha da lista")});
  lines.push_back(
      {KeyNames("Return"), QString::fromUtf8("Escolher na pesquisa, confirmar a lista ou o dia")});
  lines.push_back(
      {KeyNames("Esc"), QString::fromUtf8("Cancelar a pesquisa, a lista ou o calendário")});
  return lines;
}
}  // namespace

void ShowKeys(QWidget* parent) {
  // One window, kept beside the others while a person works: modal, it would block the busy
  // window's Cancelar of a statement that runs meanwhile.
  if (auto* shown = parent->findChild<QDialog*>("appKeys", Qt::FindDirectChildrenOnly)) {
    shown->raise();
    shown->activateWindow();
    return;
  }
  auto* dialog = new QDialog(parent);
  dialog->setObjectName("appKeys");
  // Deletion on close is what lets the search above come back empty afterwards, so the next
  // request builds a new dialog instead of raising a hidden one.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QString::fromUtf8("Atalhos do teclado"));
  auto* layout = new QVBoxLayout(dialog);
  const std::vector<TKeyLine> lines = KeyLines();
  auto* table = new QTableWidget(static_cast<int>(lines.size()), 2, dialog);
  table->setObjectName("keys");
  table->setHorizontalHeaderLabels({QString::fromUtf8("Tecla"), QString::fromUtf8("Ação")});
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    table->setItem(row, 0, new QTableWidgetItem(lines[static_cast<std::size_t>(row)].keys));
    table->setItem(row, 1, new QTableWidgetItem(lines[static_cast<std::size_t>(row)].action));
  }
  // The columns take the width of their texts before the dialog is sized, because the width below
  // is computed from the header's length.
  table->resizeColumnsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  // The Close button has the reject role, so pressing it emits rejected and not accepted.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Every line in sight where the screen has the room; the list scrolls where it has not.
  const QMargins margins = layout->contentsMargins();
  // The vertical header is hidden, but its length is still the sum of the row heights, which gives
  // the height of all the lines.
  dialog->resize(
      table->horizontalHeader()->length() + table->verticalScrollBar()->sizeHint().width() +
          margins.left() + margins.right() + 4,
      table->verticalHeader()->length() + table->horizontalHeader()->height() +
          buttons->sizeHint().height() + layout->spacing() + margins.top() + margins.bottom() + 4);
  dialog->show();
}

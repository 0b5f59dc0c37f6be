/*
 * Runs two modal Qt prompts and hands the answer back through the last argument, which is written
 * only after the dialog was accepted. The save prompt closes through TSavePrompt::done, which
 * checks the typed name before it lets the window go. The load prompt fills a details label from
 * the set and the period text at the selected row. Neither prompt touches the filter file: the
 * names, sets and periods come from the caller, and the chosen name goes back to it.
 */
#include "frm/FilterSetDialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "vcl/Dialogs.h"
#include "vcl/ModalScope.h"

namespace {
QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// The box and its buttons belong to the dialog, which deletes them. Both signals end in
// QDialog::done, so an override of done sees Ok and Cancel alike.
QDialogButtonBox* OkCancel(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Cancelar"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

// Closing the box in any way other than Sim counts as a no, because only Yes compares equal.
bool ReplaceSaved(QWidget* parent, const QString& name) {
  QMessageBox box(
      QMessageBox::Question, QString::fromUtf8("Salvar filtros"),
      QString::fromUtf8("Já há filtros salvos com o nome \"%1\". Substituir?").arg(name),
      QMessageBox::Yes | QMessageBox::No, parent);
  box.setObjectName("frmFiltrosSubstituir");
  box.button(QMessageBox::Yes)->setText(QString::fromUtf8("Sim"));
  box.button(QMessageBox::No)->setText(QString::fromUtf8("Não"));
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

// The save prompt accepts a name that serves, and one already saved only once it may be replaced.
class TSavePrompt : public QDialog {
 public:
  // Only a reference to the names is kept, so the vector must live as long as the prompt does.
  TSavePrompt(QWidget* parent, const std::vector<std::string>& names)
      : QDialog(parent), names_(names) {}
  QComboBox* name = nullptr;
  // QDialog::accept and reject both arrive here with their result. Returning without calling
  // QDialog::done leaves the window open and exec running, with the typed text intact; a cancel
  // skips the checks.
  void done(int result) override {
    if (result == Accepted) {
      const std::string typed = name->currentText().toStdString();
      const std::string fault = FilterSetNameFault(typed);
      if (!fault.empty()) {
        QString text = Q(fault);
        // FilterSetNameFault gives a lowercase clause without a full stop, because the file reader
        // puts it inside a longer sentence. Here it stands alone, so it gets its capital and stop.
        // The text is not empty at this point, so index 0 exists.
        text[0] = text[0].toUpper();
        ShowMessageBox(AnsiString::FromUtf8((text + ".").toStdString()), TMsgDlgType::mtError);
        return;
      }
      // The comparison is exact, as in SaveFilterSet, so the question comes up just for a name
      // whose set would be replaced: "Clientes" does not match "clientes".
      if (std::count(names_.begin(), names_.end(), typed) && !ReplaceSaved(this, Q(typed))) {
        return;
      }
    }
    QDialog::done(result);
  }

 private:
  const std::vector<std::string>& names_;
};
}  // namespace

bool AskFilterSetToSave(const std::vector<std::string>& names,
                        const std::vector<TPeriodChoice>& periods, TSaveChoice& choice) {
  TModalScope scope;
  TSavePrompt dialog(scope.Parent(), names);
  dialog.setObjectName("frmFiltros");
  dialog.setWindowTitle(QString::fromUtf8("Salvar filtros"));
  auto* form = new QFormLayout;
  dialog.name = new QComboBox(&dialog);
  dialog.name->setObjectName("name");
  dialog.name->setEditable(true);
  // Without this, pressing Enter in the editable box would add the typed text to the list of saved
  // names.
  dialog.name->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& saved : names) dialog.name->addItem(Q(saved));
  // Adding the items made the first one current; clearing the text keeps the prompt from opening
  // with a saved name already filled in and shows the placeholder.
  dialog.name->setCurrentText(QString());
  dialog.name->lineEdit()->setPlaceholderText(QString::fromUtf8("Por exemplo: Clientes do mês"));
  form->addRow(QString::fromUtf8("&Nome:"), dialog.name);
  QComboBox* period = nullptr;
  if (!periods.empty()) {
    period = new QComboBox(&dialog);
    period->setObjectName("period");
    // The label is what the person sees and the period travels as the item's data, read back
    // through currentData. Fixed dates carry an empty period, the same result as when no periods
    // are offered.
    for (const TPeriodChoice& offered : periods)
      period->addItem(Q(offered.label), Q(offered.period));
    form->addRow(QString::fromUtf8("&Período:"), period);
  }
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(OkCancel(dialog));
  dialog.setMinimumWidth(420);
  dialog.name->setFocus();
  if (dialog.exec() != QDialog::Accepted) return false;
  choice.name = dialog.name->currentText().toStdString();
  choice.period = period ? period->currentData().toString().toStdString() : std::string();
  return true;
}

bool AskFilterSetToLoad(const std::vector<TFilterSet>& sets,
                        const std::vector<std::string>& periods, std::string& name) {
  TModalScope scope;
  QDialog dialog(scope.Parent());
  dialog.setObjectName("frmFiltros");
  dialog.setWindowTitle(QString::fromUtf8("Carregar filtros"));
  auto* list = new QListWidget(&dialog);
  list->setObjectName("names");
  for (const TFilterSet& set : sets) list->addItem(Q(set.name));
  auto* details = new QLabel(&dialog);
  details->setObjectName("details");
  details->setWordWrap(true);
  // The row indexes both vectors, so periods needs one entry for each set, in the same order. The
  // label pointer is captured by value; the vectors are captured by reference, which holds because
  // the dialog ends before this function returns.
  QObject::connect(list, &QListWidget::currentRowChanged, details, [&, details](int row) {
    // Qt reports row -1 when no item is current.
    if (row < 0) return details->clear();
    const TFilterSet& set = sets[static_cast<std::size_t>(row)];
    const std::string& period = periods[static_cast<std::size_t>(row)];
    QStringList lines;
    if (!set.saved.empty()) lines << QString::fromUtf8("Salvos em %1").arg(Q(set.saved));
    if (!set.database.empty()) lines << QString::fromUtf8("Banco: %1").arg(Q(set.database));
    if (!set.report.empty()) lines << QString::fromUtf8("Relatório: %1").arg(Q(set.report));
    if (!period.empty()) lines << QString::fromUtf8("Período: %1").arg(Q(period));
    details->setText(lines.join('\n'));
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  // This must follow the connect above: the change of row is what fills the details for the first
  // set.
  list->setCurrentRow(0);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QString::fromUtf8("Filtros salvos:"), &dialog));
  layout->addWidget(list);
  layout->addWidget(details);
  layout->addWidget(OkCancel(dialog));
  dialog.resize(420, 320);
  list->setFocus();
  // With an empty list Ok can still be pressed, but there is no current item, so that counts as
  // cancelled.
  if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return false;
  name = list->currentItem()->text().toStdString();
  return true;
}

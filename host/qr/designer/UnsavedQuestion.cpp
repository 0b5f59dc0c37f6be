#include "qr/designer/UnsavedQuestion.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TUnsavedAnswer AskUnsaved(QWidget* parent) {
  QDialog question(parent);
  question.setObjectName("qrUnsaved");
  question.setWindowTitle(QString::fromUtf8("Editar relatório"));
  auto* layout = new QVBoxLayout(&question);
  layout->addWidget(new QLabel(
      QString::fromUtf8("O relatório tem alterações que não foram salvas. Salvar antes de "
                        "fechar?"),
      &question));
  auto* buttons = new QHBoxLayout;
  TUnsavedAnswer answer = TUnsavedAnswer::uaCancel;
  const struct {
    const char* name;
    const char* caption;
    TUnsavedAnswer answer;
  } choices[] = {{"btnUnsavedSave", "Salvar", TUnsavedAnswer::uaSave},
                 {"btnUnsavedDiscard", "Descartar", TUnsavedAnswer::uaDiscard},
                 {"btnUnsavedCancel", "Cancelar", TUnsavedAnswer::uaCancel}};
  buttons->addStretch();
  for (const auto& choice : choices) {
    auto* button = new QPushButton(QString::fromUtf8(choice.caption), &question);
    button->setObjectName(choice.name);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &question, [&question, &answer, choice] {
      answer = choice.answer;
      question.accept();
    });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  question.exec();
  return answer;
}

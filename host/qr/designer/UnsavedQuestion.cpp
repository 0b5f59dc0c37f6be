/*
 * Asks modal questions whose buttons each stand for one value of an answer type. AskUnsaved and
 * AskChanged supply the name, the text and the choices; Ask builds the dialog from them, runs it
 * and returns the answer of the button pressed.
 */
#include "qr/designer/UnsavedQuestion.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

namespace {
template <typename TAnswer>
struct TChoice {
  // Becomes the button's object name.
  const char* name;
  const char* caption;
  TAnswer answer;
};

// A question of the designer with a button for each choice; closing it gives the last choice.
template <typename TAnswer>
TAnswer Ask(QWidget* parent, const char* name, const char* text,
            std::initializer_list<TChoice<TAnswer>> choices) {
  QDialog question(parent);
  question.setObjectName(name);
  question.setWindowTitle(QString::fromUtf8("Editar relatório"));
  auto* layout = new QVBoxLayout(&question);
  layout->addWidget(new QLabel(QString::fromUtf8(text), &question));
  auto* buttons = new QHBoxLayout;
  // Holds unless a button is clicked, so Esc or the window's close button gives the last choice.
  // The list must not be empty, or size() - 1 would wrap around.
  TAnswer answer = std::data(choices)[choices.size() - 1].answer;
  buttons->addStretch();
  for (const auto& choice : choices) {
    auto* button = new QPushButton(QString::fromUtf8(choice.caption), &question);
    button->setObjectName(choice.name);
    button->setAutoDefault(false);
    // question and answer can be captured by reference because exec() returns before either goes
    // out of scope.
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
}  // namespace

// Cancelar must stay last in the list, since Ask returns the last choice when the dialog is
// closed.
TUnsavedAnswer AskUnsaved(QWidget* parent) {
  return Ask<TUnsavedAnswer>(
      parent, "qrUnsaved",
      "O relatório tem alterações que não foram salvas. Salvar antes de fechar?",
      {{"btnUnsavedSave", "Salvar", TUnsavedAnswer::uaSave},
       {"btnUnsavedDiscard", "Descartar", TUnsavedAnswer::uaDiscard},
       {"btnUnsavedCancel", "Cancelar", TUnsavedAnswer::uaCancel}});
}

// The same order rule holds here: with another choice last, closing the dialog would reload or
// overwrite.
TChangedAnswer AskChanged(QWidget* parent) {
  return Ask<TChangedAnswer>(
      parent, "qrChanged",
      "O relatório foi salvo por outra pessoa depois de aberto aqui. Recarregar a versão dela, "
      "descartando as alterações feitas aqui, ou salvar esta mesmo assim, substituindo a dela?",
      {{"btnChangedReload", "Recarregar", TChangedAnswer::caReload},
       {"btnChangedSave", "Salvar mesmo assim", TChangedAnswer::caSave},
       {"btnChangedCancel", "Cancelar", TChangedAnswer::caCancel}});
}

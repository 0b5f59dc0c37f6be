#pragma once
// The questions the designer asks before it would lose a version of the definition.
class QWidget;

enum class TUnsavedAnswer { uaSave, uaDiscard, uaCancel };

// When it closes with unsaved edits: Salvar, Descartar or Cancelar; closing the question cancels.
TUnsavedAnswer AskUnsaved(QWidget* parent);

enum class TChangedAnswer { caReload, caSave, caCancel };

// When the file was saved by someone else since it was read: Recarregar (the edits are dropped
// and the file read again), Salvar mesmo assim or Cancelar; closing the question cancels.
TChangedAnswer AskChanged(QWidget* parent);

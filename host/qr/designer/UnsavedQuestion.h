#pragma once
// The question the designer asks when it closes with unsaved edits.
class QWidget;

enum class TUnsavedAnswer { uaSave, uaDiscard, uaCancel };

// Salvar, Descartar or Cancelar; closing the question cancels.
TUnsavedAnswer AskUnsaved(QWidget* parent);

#pragma once
// The designer's keys, as the designer takes them and the list of keys shows them. Scripts and
// people rely on them; add, never change.

enum class TDesignerAction { daSave, daUndo, daRedo, daCopy, daPaste, daDelete, daMove, daNudge };

struct TDesignerKey {
  TDesignerAction does;
  const char* keys;    // in the toolkit's portable form
  const char* action;  // what the key does, as the list of keys shows it
};

inline constexpr TDesignerKey kDesignerKeys[] = {
    {TDesignerAction::daSave, "Ctrl+S", "No editor de relatório: salvar"},
    {TDesignerAction::daUndo, "Ctrl+Z", "No editor de relatório: desfazer"},
    {TDesignerAction::daRedo, "Ctrl+Y", "No editor de relatório: refazer"},
    {TDesignerAction::daRedo, "Ctrl+Shift+Z", "No editor de relatório: refazer"},
    {TDesignerAction::daCopy, "Ctrl+C", "Na página do editor: copiar os elementos selecionados"},
    {TDesignerAction::daPaste, "Ctrl+V", "Na página do editor: colar na faixa selecionada"},
    {TDesignerAction::daDelete, "Del", "Na página do editor: excluir a seleção"},
    {TDesignerAction::daMove, "Left", "Na página do editor: mover a seleção (as setas, 5 pontos)"},
    {TDesignerAction::daNudge, "Shift+Left",
     "Na página do editor: mover a seleção (Shift e as setas, 1 ponto)"},
};

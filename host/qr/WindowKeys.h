#pragma once
// The keys of the preview and of the designer, in one table: each window takes the keys of its own
// actions, the tooltips name them, and the list of keys shows every one. Scripts and people rely
// on them; add, never change.
#include <utility>
#include <vector>

enum class TPreviewAction {
  paPrint,
  paZoomIn,
  paZoomOut,
  paFirstPage,
  paLastPage,
  paPriorPage,
  paNextPage,
  paFind,
  paFindNext,
  paFindPrior
};

enum class TDesignerAction { daSave, daUndo, daRedo, daCopy, daPaste, daDelete, daMove, daNudge };

// One key of one window: either a preview action or a designer action.
struct TWindowKey {
  enum class TWindow { wPreview, wDesigner } window;
  int does;            // the window's action, as TPreviewAction or TDesignerAction
  const char* keys;    // in the toolkit's portable form
  const char* action;  // what the key does, as the list of keys shows it
};

constexpr TWindowKey PreviewKey(TPreviewAction does, const char* keys, const char* action) {
  return {TWindowKey::TWindow::wPreview, static_cast<int>(does), keys, action};
}
constexpr TWindowKey DesignerKey(TDesignerAction does, const char* keys, const char* action) {
  return {TWindowKey::TWindow::wDesigner, static_cast<int>(does), keys, action};
}

inline constexpr TWindowKey kWindowKeys[] = {
    PreviewKey(TPreviewAction::paPrint, "Ctrl+P", "Na visualização: imprimir"),
    PreviewKey(TPreviewAction::paZoomIn, "Ctrl++", "Na visualização: aumentar o zoom"),
    PreviewKey(TPreviewAction::paZoomIn, "Ctrl+=", "Na visualização: aumentar o zoom"),
    PreviewKey(TPreviewAction::paZoomOut, "Ctrl+-", "Na visualização: diminuir o zoom"),
    PreviewKey(TPreviewAction::paFirstPage, "Home", "Na visualização: primeira página"),
    PreviewKey(TPreviewAction::paLastPage, "End", "Na visualização: última página"),
    PreviewKey(TPreviewAction::paPriorPage, "PgUp", "Na visualização: página anterior"),
    PreviewKey(TPreviewAction::paNextPage, "PgDown", "Na visualização: próxima página"),
    PreviewKey(TPreviewAction::paFind, "Ctrl+F", "Na visualização: procurar um texto"),
    PreviewKey(TPreviewAction::paFindNext, "F3", "Na visualização: próxima ocorrência do texto"),
    PreviewKey(TPreviewAction::paFindPrior, "Shift+F3",
               "Na visualização: ocorrência anterior do texto"),
    DesignerKey(TDesignerAction::daSave, "Ctrl+S", "No editor de relatório: salvar"),
    DesignerKey(TDesignerAction::daUndo, "Ctrl+Z", "No editor de relatório: desfazer"),
    DesignerKey(TDesignerAction::daRedo, "Ctrl+Y", "No editor de relatório: refazer"),
    DesignerKey(TDesignerAction::daRedo, "Ctrl+Shift+Z", "No editor de relatório: refazer"),
    DesignerKey(TDesignerAction::daCopy, "Ctrl+C",
                "Na página do editor: copiar os elementos selecionados"),
    DesignerKey(TDesignerAction::daPaste, "Ctrl+V",
                "Na página do editor: colar na faixa selecionada"),
    DesignerKey(TDesignerAction::daDelete, "Del", "Na página do editor: excluir a seleção"),
    DesignerKey(TDesignerAction::daMove, "Left",
                "Na página do editor: mover a seleção (as setas, 5 pontos)"),
    DesignerKey(TDesignerAction::daNudge, "Shift+Left",
                "Na página do editor: mover a seleção (Shift e as setas, 1 ponto)"),
};

constexpr TWindowKey::TWindow WindowOf(TPreviewAction) {
  return TWindowKey::TWindow::wPreview;
}
constexpr TWindowKey::TWindow WindowOf(TDesignerAction) {
  return TWindowKey::TWindow::wDesigner;
}

// Every key that does the action, in the table's order.
template <typename TAction>
std::vector<const TWindowKey*> KeysDoing(TAction action) {
  std::vector<const TWindowKey*> keys;
  for (const TWindowKey& key : kWindowKeys) {
    if (key.window == WindowOf(action) && key.does == static_cast<int>(action)) {
      keys.push_back(&key);
    }
  }
  return keys;
}

// The first keys that do the action; every action has some.
template <typename TAction>
const char* FirstKeysOf(TAction action) {
  return KeysDoing(action).front()->keys;
}

// Every key of the window of TAction, with its action, in the table's order.
template <typename TAction>
std::vector<std::pair<TAction, const char*>> KeysOfWindow() {
  std::vector<std::pair<TAction, const char*>> keys;
  for (const TWindowKey& key : kWindowKeys) {
    if (key.window == WindowOf(TAction{}))
      keys.emplace_back(static_cast<TAction>(key.does), key.keys);
  }
  return keys;
}

#pragma once
// The preview's keys, as the preview takes them and the list of keys shows them. Scripts and people
// rely on them; add, never change.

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

struct TPreviewKey {
  TPreviewAction does;
  const char* keys;    // in the toolkit's portable form
  const char* action;  // what the key does, as the list of keys shows it
};

inline constexpr TPreviewKey kPreviewKeys[] = {
    {TPreviewAction::paPrint, "Ctrl+P", "Na visualização: imprimir"},
    {TPreviewAction::paZoomIn, "Ctrl++", "Na visualização: aumentar o zoom"},
    {TPreviewAction::paZoomIn, "Ctrl+=", "Na visualização: aumentar o zoom"},
    {TPreviewAction::paZoomOut, "Ctrl+-", "Na visualização: diminuir o zoom"},
    {TPreviewAction::paFirstPage, "Home", "Na visualização: primeira página"},
    {TPreviewAction::paLastPage, "End", "Na visualização: última página"},
    {TPreviewAction::paPriorPage, "PgUp", "Na visualização: página anterior"},
    {TPreviewAction::paNextPage, "PgDown", "Na visualização: próxima página"},
    {TPreviewAction::paFind, "Ctrl+F", "Na visualização: procurar um texto"},
    {TPreviewAction::paFindNext, "F3", "Na visualização: próxima ocorrência do texto"},
    {TPreviewAction::paFindPrior, "Shift+F3", "Na visualização: ocorrência anterior do texto"},
};

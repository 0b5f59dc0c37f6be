#pragma once
// The entries of the saved filters, as the main window's menu Filtros and every report screen's
// context menu offer them. Scripts choose them by their captions; add, never change.
class QMenuBar;
class TMdiArea;
class TfrmDadosGerRel;

struct TFilterSetEntry {
  const char* caption;
  const char* name;  // the entry's object name
  void (TfrmDadosGerRel::*act)();
};
extern const TFilterSetEntry kFilterSetEntries[2];

// Adds the menu Filtros to the bar: its entries act on the active child window of the area while
// it is a report screen whose code does not wait, and are disabled while it is not.
void AddFilterSetMenu(QMenuBar& bar, TMdiArea& area);

#pragma once
// What a pick list chose, told at a glance: "3 clientes: Padaria Sol, Mercado Doze, Ana Lima",
// the first ten names and then "e mais N". The search buttons show it as the tooltip of their own
// and of their list radio.
#include <QString>
#include <vector>

#include "rtl/AnsiString.h"

// The count under a pick list: "1.234 de 29.018 selecionados".
QString PickCountText(int checked, int total);
// The list's title as the noun that counts its rows, in small letters: singular for one,
// otherwise plural, the first word taking the plural as in Portuguese compounds ("Cliente":
// "clientes"; "Tipo Consumidor": "tipos consumidor").
QString CountedNoun(const QString& title, int count);
// The count, the noun and the names.
QString PickSummary(const QString& title, const std::vector<QString>& names);

// The choice a pick list last confirmed: the selection text it wrote into, what it wrote there
// and the summary of the names it showed for those rows.
struct TPickRecord {
  const AnsiString* selection = nullptr;
  AnsiString written;
  AnsiString summary;
};
void RecordPick(TPickRecord record);
const TPickRecord& LastPick();
// How many choices were recorded so far: a caller compares it before and after a search.
unsigned PickCount();

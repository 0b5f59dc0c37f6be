#pragma once
// What a pick list chose, told at a glance: "3 clientes: Padaria Sol, Mercado Doze, Ana Lima",
// the first ten names and then "e mais N". The search buttons show it as the tooltip of their own
// and of their list radio.
#include <QString>
#include <vector>

// The count under a pick list: "1.234 de 29.018 selecionados".
QString PickCountText(int checked, int total);
// The list's title as the noun that counts its rows, in small letters: singular for one,
// otherwise plural, the first word taking the plural as in Portuguese compounds ("Cliente":
// "clientes"; "Tipo Consumidor": "tipos consumidor").
QString CountedNoun(const QString& title, int count);
// The names a summary shows at most.
constexpr int kPickSummaryNames = 10;
// The count, the noun and the first names of those counted (those past kPickSummaryNames are
// not shown).
QString PickSummary(const QString& title, int count, const std::vector<QString>& names);

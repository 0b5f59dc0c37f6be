/*
 * Builds the Portuguese texts that tell how many rows were picked and which. The title becomes a
 * counted noun, whose plural is chosen by the word's ending, and the summary joins count, noun and
 * first names.
 */
#include "qsl/PickSummary.h"

#include <algorithm>

#include "rtl/BrazilianFormat.h"
#include "rtl/QtText.h"

namespace {
QString Number(int value) {
  return ToQString(FormatNumber(value, 0));
}

// The plural of a Portuguese noun in small letters.
QString Plural(const QString& word) {
  if (word.isEmpty()) return word;
  // The first ending that fits decides. Here two letters go: "região" becomes "regi" and then
  // "regiões".
  if (word.endsWith(QString::fromUtf8("ão"))) return word.chopped(2) + QString::fromUtf8("ões");
  if (word.endsWith('m')) return word.chopped(1) + "ns";
  if (word.endsWith('r') || word.endsWith('z')) return word + "es";
  if (word.endsWith("al") || word.endsWith("ol") || word.endsWith("ul"))
    return word.chopped(1) + "is";
  if (word.endsWith("el")) return word.chopped(2) + QString::fromUtf8("éis");
  // A word already in the plural, such as "clientes", stays as it is.
  if (word.endsWith('s') || word.endsWith('x')) return word;
  return word + "s";
}
}  // namespace

QString PickCountText(int checked, int total) {
  // The word agrees with the total, not with the checked: "0 de 1 selecionado".
  return ToQString(FormatNumber(checked, 0)) + " de " + ToQString(FormatNumber(total, 0)) +
         (total == 1 ? QString::fromUtf8(" selecionado") : QString::fromUtf8(" selecionados"));
}

QString CountedNoun(const QString& title, int count) {
  QString noun = title.trimmed().toLower();
  if (noun.isEmpty()) return count == 1 ? QString::fromUtf8("item") : QString::fromUtf8("itens");
  if (count == 1) return noun;
  // For "tipo consumidor" the blank is at 4: "tipo" becomes "tipos" and " consumidor" follows
  // unchanged.
  const qsizetype blank = noun.indexOf(' ');
  return blank < 0 ? Plural(noun) : Plural(noun.left(blank)) + noun.mid(blank);
}

QString PickSummary(const QString& title, int count, const std::vector<QString>& names) {
  QString text = Number(count) + " " + CountedNoun(title, count);
  // There may be fewer names than rows counted, and the smallest bound keeps the index inside
  // names. With a count of 12 and 10 names, ten are shown and " e mais 2" follows.
  const int shown = std::min({count, kPickSummaryNames, static_cast<int>(names.size())});
  for (int i = 0; i < shown; ++i)
    text += (i == 0 ? ": " : ", ") + names[static_cast<std::size_t>(i)];
  if (count > shown) text += " e mais " + Number(count - shown);
  return text;
}

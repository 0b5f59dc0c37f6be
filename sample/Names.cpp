/*
 * Joins fixed Portuguese prefixes and words from the word lists into display names. The functions
 * that take a Random advance its sequence, so an added or reordered draw changes what the same
 * seed gives afterwards.
 */
#include "Names.h"

#include "Random.h"
#include "Words.h"

namespace sample {

QString BranchName(const QString& city) {
  return QStringLiteral("Filial ") + city;
}

QString StoreName(const QString& place) {
  return QStringLiteral("Loja ") + place;
}

QString RegisterName(int numberInStore) {
  // Pads to two digits without cutting longer numbers: 7 gives "Caixa 07", 100 gives "Caixa 100".
  return QStringLiteral("Caixa ") + QString::number(numberInStore).rightJustified(2, u'0');
}

QString PersonName(Random& random) {
  const QString& first = random.Pick(FirstNames());
  const QString& middle = random.Pick(Surnames());
  // A copy, unlike the two references above, because the loop below assigns to it again.
  QString last = random.Pick(Surnames());
  while (last == middle) last = random.Pick(Surnames());
  return first + u' ' + middle + u' ' + last;
}

QString CompanyName(Random& random) {
  const QString& kind = random.Pick(BusinessKinds());
  const QString& mark = random.Chance(50) ? random.Pick(BusinessMarks()) : random.Pick(Surnames());
  return kind + u' ' + mark;
}

QString CustomerTypeName(const QString& type, Random& random) {
  return type + QStringLiteral(" - ") + random.Pick(ConsumerTypeQualifiers());
}

}  // namespace sample

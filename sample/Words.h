#pragma once

#include <QStringList>

namespace sample {

// Brazilian Portuguese word lists from which the sample's names are built.
const QStringList& CityNames();
const QStringList& StorePlaces();
const QStringList& ServiceNames();
const QStringList& ConsumerTypeNames();
const QStringList& ConsumerTypeQualifiers();
const QStringList& FirstNames();
const QStringList& Surnames();
const QStringList& BusinessKinds();
const QStringList& BusinessMarks();

}  // namespace sample

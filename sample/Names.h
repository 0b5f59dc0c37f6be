#pragma once

#include <QString>

namespace sample {

class Random;

// Display names of the sample's records, built from the word lists.
QString BranchName(const QString& city);                        // "Filial Curitiba"
QString StoreName(const QString& place);                        // "Loja Centro"
QString RegisterName(int numberInStore);                        // "Caixa 01"
QString PersonName(Random& random);                             // "Maria Souza Lima"
QString CompanyName(Random& random);                            // "Padaria São Jorge"
QString CustomerTypeName(const QString& type, Random& random);  // "Comercial - Matriz"

}  // namespace sample

#pragma once

#include <QString>

#include <cstdint>

namespace sample {

// Brazilian registration numbers, digits only, with valid check digits.
// Legal person (CNPJ, 14 digits): an 8-digit root (taken modulo 10^8), establishment 0001.
QString LegalPersonNumber(std::uint64_t root);
// Natural person (CPF, 11 digits): a 9-digit base (taken modulo 10^9).
QString NaturalPersonNumber(std::uint64_t base);

}  // namespace sample

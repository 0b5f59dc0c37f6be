#pragma once

#include <QString>

namespace sample {

// The code of the number-th item of a kind: every code of one kind has the same width, zero-padded
// ("0001", "01", "000123"), so that no code occurs inside another. Throws std::logic_error when the
// number needs more digits than the width.
QString ZeroPadded(int number, int width);

// The width of the customer codes of a sample of that many customers: 6 digits, or as many as the
// count has when it has more.
int CustomerCodeWidth(int customers);

}  // namespace sample

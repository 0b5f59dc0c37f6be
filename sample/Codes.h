#pragma once

#include <QString>

namespace sample {

// The code of the number-th item of a kind: every code of one kind has the same width, zero-padded
// ("0001", "01", "000123"), so that no code occurs inside another. Throws std::logic_error when the
// number needs more digits than the width.
QString ZeroPadded(int number, int width);

}  // namespace sample

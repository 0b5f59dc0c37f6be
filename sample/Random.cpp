/*
 * Narrows raw 32-bit draws to a requested range. Between and Index check their arguments and hand
 * the size of the range to Below, which does the drawing.
 */
#include "Random.h"

#include <limits>
#include <stdexcept>

namespace sample {

std::uint32_t Random::Below(std::uint32_t bound) {
  // 2^32 mod bound: dropping the draws below it leaves a multiple of bound values.
  const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
  for (;;) {
    // With bound 10 the threshold is 6: draws 0 to 5 are repeated, and the 4294967290 values left
    // split evenly over ten results.
    const std::uint32_t draw = Next();
    if (draw >= threshold) return draw % bound;
  }
}

int Random::Between(int low, int high) {
  if (low > high) throw std::logic_error("Random::Between: empty range");
  // Computed in 64 bits, since high - low can exceed an int.
  const auto span = static_cast<std::int64_t>(high) - low + 1;
  if (span > std::numeric_limits<std::uint32_t>::max()) {
    throw std::logic_error("Random::Between: range too wide");
  }
  return static_cast<int>(low + static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(span))));
}

std::size_t Random::Index(std::size_t count) {
  if (count == 0 || count > std::numeric_limits<std::uint32_t>::max()) {
    throw std::logic_error("Random::Index: bad count");
  }
  return Below(static_cast<std::uint32_t>(count));
}

}  // namespace sample

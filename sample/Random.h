#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>

namespace sample {

// Random choices that are the same for a seed with every standard library: the output of
// std::mt19937 is fixed by the C++ standard, the standard distributions and std::shuffle are not,
// so every range below is drawn by our own code.
class Random {
 public:
  explicit Random(unsigned seed) : engine_(seed) {}

  std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
  // Uniform in [low, high]; requires low <= high.
  int Between(int low, int high);
  // Uniform in [0, count); requires count > 0.
  std::size_t Index(std::size_t count);
  // True with a chance of percent in a hundred.
  bool Chance(int percent) { return Between(0, 99) < percent; }

  template <typename Container>
  const auto& Pick(const Container& items) {
    return items[Index(static_cast<std::size_t>(items.size()))];
  }

  // Fisher-Yates.
  template <typename Container>
  void Shuffle(Container& items) {
    for (std::size_t i = static_cast<std::size_t>(items.size()); i > 1; --i) {
      std::swap(items[i - 1], items[Index(i)]);
    }
  }

 private:
  // Uniform in [0, bound) by rejection, so that no value is favoured; requires bound > 0.
  std::uint32_t Below(std::uint32_t bound);

  std::mt19937 engine_;
};

}  // namespace sample

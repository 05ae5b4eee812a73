#pragma once

#include <cstdint>

namespace reaper {

// The one seedable source of random draws (xoshiro128**, the same numbers on
// every platform and standard library). A run with the same seed is the same run.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }

  void SetSeed(std::uint64_t seed);
  std::uint32_t NextU32();

  // Integer in [minInclusive, maxExclusive); returns minInclusive when the
  // range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive]; both ends can come up.
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1], both ends included.
  float Value();

  // The process-wide generator every game draw comes from.
  static Random& Global();

 private:
  std::uint32_t s_[4];
};

}  // namespace reaper

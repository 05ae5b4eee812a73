#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace reaper {

// Counts heap allocations made by this process (the whole benchmark program
// replaces the global operator new once, in AllocationCounter.cpp). Construct
// it right before the timed loop; PerIteration gives allocations per pass.
// Use this one counter in every benchmark file: a second replacement of
// operator new would not link.
class AllocationCounter {
 public:
  AllocationCounter() : start_(Total()) {}
  std::uint64_t Count() const { return Total() - start_; }
  double PerIteration(const benchmark::State& state) const {
    return state.iterations() ? static_cast<double>(Count()) / static_cast<double>(state.iterations()) : 0.0;
  }
  static std::uint64_t Total();

 private:
  std::uint64_t start_;
};

}  // namespace reaper

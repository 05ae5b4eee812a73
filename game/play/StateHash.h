#pragma once

#include <cstdint>
#include <string_view>

namespace reaper {

class Scene;

// A fingerprint of everything a run has reached: the gold balance, every
// grave's state, level, prestige and queue, every house's state and build
// time left, every upgrade level, the tutorial step, the boosts, the main
// camera, and the position of every character in the scene rounded to
// centimetres. Two runs
// that should be the same run print the same numbers second by second, so a
// replay can say where it first went another way.
class StateHash {
 public:
  void Add(std::uint64_t value);
  void AddInt(std::int64_t value) { Add(static_cast<std::uint64_t>(value)); }
  // Bit-exact: gold that differs in its last bit is another run.
  void AddDouble(double value);
  void AddFloat(float value);
  void AddText(std::string_view text);
  std::uint64_t Value() const { return hash_; }

  // The hash of the running game; 0 before the managers exist.
  static std::uint64_t OfGame(const Scene& scene);
  // Centimetres, as hashed: positions closer than that count as the same.
  static std::int64_t Centimetres(float metres);

 private:
  std::uint64_t hash_ = 1469598103934665603ull;  // FNV-1a 64 offset basis
};

}  // namespace reaper

#pragma once

#include <cstdint>

namespace reaper {

// Wall time in microseconds since 1970-01-01 UTC. Game code reads it only
// through WallClock::Now so that tests can inject a clock and move it.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t NowMicros() const = 0;

  // The clock in use (the system clock unless one was injected).
  static std::int64_t Now();
  // Injects a clock; nullptr restores the system clock. The caller keeps
  // ownership and must outlive its use.
  static void Inject(const WallClock* clock);
};

class SystemWallClock final : public WallClock {
 public:
  std::int64_t NowMicros() const override;
};

// A clock that only moves when told to: tests and deterministic runs.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(std::int64_t micros = 0) : micros_(micros) {}
  std::int64_t NowMicros() const override { return micros_; }
  void Set(std::int64_t micros) { micros_ = micros; }
  void SetSeconds(double seconds) { micros_ = static_cast<std::int64_t>(seconds * 1e6); }
  void AdvanceSeconds(double seconds) { micros_ += static_cast<std::int64_t>(seconds * 1e6); }

 private:
  std::int64_t micros_;
};

}  // namespace reaper

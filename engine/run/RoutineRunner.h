#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/run/Routine.h"

namespace reaper {

// Identifies a started routine so that its starter can stop it; 0 is none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// Runs routines once per frame at the engine's routine stage.
class RoutineRunner final : public FrameSystem {
 public:
  // Registers with `engine` (the current engine when nullptr).
  explicit RoutineRunner(Engine* engine = nullptr);
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner() override;

  // Runs the routine to its first wait and keeps it; a routine that finishes
  // at once still gets a handle (stopping it then does nothing).
  RoutineHandle Start(Routine routine);
  // Stops a running routine; stopping a finished or unknown one does nothing.
  // A routine may stop itself: it is not resumed again.
  void Stop(RoutineHandle handle);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  void Tick(FrameStage stage) override;

 private:
  struct Entry {
    std::uint64_t id;
    Routine::Handle handle;
    bool stopped;
    bool running;  // being resumed right now (further up the stack)
  };
  // Returns false when the routine destroyed this runner while it ran.
  bool Resume(std::size_t index);
  void Sweep();

  Engine* engine_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int ticking_ = 0;
  // Cleared by the destructor; a resume on the stack holds a copy, so a
  // routine that destroys its own runner is noticed once it suspends.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace reaper

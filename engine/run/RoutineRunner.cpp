#include "engine/run/RoutineRunner.h"

#include <algorithm>
#include <cassert>

#include "engine/run/Time.h"

namespace reaper {
namespace {
// Float frame steps add up with a little error; a wait that is due within a
// microsecond counts as due.
constexpr double kDueSlack = 1e-6;
}  // namespace

RoutineRunner::RoutineRunner(Engine* engine) : engine_(engine ? engine : Engine::Current()) {
  assert(engine_ && "a RoutineRunner needs a running Engine");
  engine_->AddSystem(FrameStage::Routines, this);
}

RoutineRunner::~RoutineRunner() {
  *alive_ = false;
  engine_->RemoveSystem(this);
  // A routine that is running right now (it destroyed this runner) cannot be
  // destroyed under its own feet; the resume that runs it does that once it
  // suspends.
  // Out of the list first: a routine's cleanup may call back into the runner.
  std::vector<Entry> entries;
  entries.swap(entries_);
  ++ticking_;
  for (auto& e : entries)
    if (e.handle && !e.running) e.handle.destroy();
}

RoutineHandle RoutineRunner::Start(Routine routine) {
  Routine::Handle h = routine.Release();
  const RoutineHandle handle{nextId_++};
  if (!h) return handle;
  entries_.push_back(Entry{handle.id, h, false, false});
  if (!Resume(entries_.size() - 1)) return handle;
  if (ticking_ == 0) Sweep();
  return handle;
}

bool RoutineRunner::Resume(std::size_t index) {
  // Copy out: resuming may start routines and grow the vector.
  Routine::Handle h = entries_[index].handle;
  const std::shared_ptr<bool> alive = alive_;
  entries_[index].running = true;
  ++ticking_;
  h.resume();
  if (!*alive) {
    h.destroy();
    return false;
  }
  --ticking_;
  // Entries are only swept when nothing is being resumed, so the index holds.
  entries_[index].running = false;
  return true;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e.id == handle.id) e.stopped = true;
  if (ticking_ == 0) Sweep();
}

void RoutineRunner::StopAll() {
  for (auto& e : entries_) e.stopped = true;
  if (ticking_ == 0) Sweep();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == handle.id && !e.stopped && !e.handle.done(); });
}

std::size_t RoutineRunner::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped && !e.handle.done(); }));
}

void RoutineRunner::Tick(FrameStage) {
  const long long frame = Time::FrameCount();
  ++ticking_;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.handle.done()) continue;
    auto& p = e.handle.promise();
    if (p.waitFrame >= frame) continue;  // started waiting this frame
    bool due = false;
    switch (p.wait) {
      case Routine::promise_type::Wait::None:
      case Routine::promise_type::Wait::Frame:
        due = true;
        break;
      case Routine::promise_type::Wait::Seconds:
        due = Time::Now() + kDueSlack >= p.resumeAt;
        break;
      case Routine::promise_type::Wait::UnscaledSeconds:
        due = Time::UnscaledNow() + kDueSlack >= p.resumeAt;
        break;
    }
    if (due && !Resume(i)) return;  // the routine destroyed this runner
  }
  --ticking_;
  if (ticking_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
  // Take the ended routines out of the list before destroying them: their
  // locals' destructors may stop or start routines on this runner, and must
  // find a list that no longer holds the frames being destroyed.
  std::vector<Routine::Handle> dead;
  for (;;) {
    auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
      if (!e.stopped && !e.handle.done()) return false;
      dead.push_back(e.handle);
      return true;
    });
    entries_.erase(it, entries_.end());
    if (dead.empty()) return;
    ++ticking_;  // nested stops only mark; this loop sweeps them
    for (Routine::Handle h : dead) h.destroy();
    --ticking_;
    dead.clear();
  }
}

}  // namespace reaper

/*
 * Each wait's await_suspend only records the kind of wait, its due time and the current frame in
 * the promise; RoutineRunner::Tick reads them to decide when to resume.
 */
#include "engine/run/Routine.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/run/Time.h"

namespace reaper {

// Returning normally after logging lets the coroutine reach its final suspend, so the runner finds
// it done and sweeps it.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("a routine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Error("a routine stopped on an unknown exception");
  }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Seconds;
  p.resumeAt = Time::Now() + static_cast<double>(seconds);
  // Tick skips a routine whose waitFrame is the current frame, so even a 0-second wait lasts into
  // the next one.
  p.waitFrame = Time::FrameCount();
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::UnscaledSeconds;
  p.resumeAt = Time::UnscaledNow() + static_cast<double>(seconds);
  p.waitFrame = Time::FrameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::promise_type::Wait::Frame;
  p.waitFrame = Time::FrameCount();
}

}  // namespace reaper

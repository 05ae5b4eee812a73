#pragma once

#include <exception>
#include <utility>

#include "engine/run/Coroutine.h"

namespace reaper {

// A timed routine written as a C++20 coroutine:
//   Routine Blink() { co_await WaitForSeconds(0.5f); ...; co_await NextFrame(); }
// It does nothing until a RoutineRunner starts it; the runner runs it to its
// first wait at once and then resumes it once per frame when its wait is over.
// A routine never resumes in the frame in which it started waiting.
class Routine {
 public:
  struct promise_type {
    enum class Wait { None, Frame, Seconds, UnscaledSeconds };
    Wait wait = Wait::None;
    double resumeAt = 0.0;    // seconds on the clock the wait uses
    long long waitFrame = 0;  // frame in which the wait began

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine to its new owner (the runner).
  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// Waits `seconds` of scaled game time.
// (A constructor, not an aggregate: clang 14 has no parenthesised aggregate
// initialisation, and callers write WaitForSeconds(0.5f).)
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time (ignores the time scale).
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace reaper

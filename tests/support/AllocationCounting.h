#pragma once

// Counts heap allocations for tests that promise "no allocation in steady
// play". Include this header in exactly one source file of a test program: it
// replaces the global operator new (and new[]) with one that counts while
// counting is on and then forwards to the operator new the program would have
// used otherwise (the sanitizer's or the C++ library's), so nothing else about
// allocation changes; operator delete is left alone.

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

namespace reaper::test {

inline std::atomic<bool> g_countingAllocations{false};
inline std::atomic<long> g_allocationCount{0};

// Counts from construction (starting at 0) until destruction; Pause leaves
// out allocations that belong to the test rather than to the code under test.
class CountAllocations {
 public:
  CountAllocations() {
    g_allocationCount = 0;
    g_countingAllocations = true;
  }
  ~CountAllocations() { g_countingAllocations = false; }
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;

  void Pause() { g_countingAllocations = false; }
  void Resume() { g_countingAllocations = true; }
  long Count() const { return g_allocationCount.load(); }
};

namespace detail {
using NewFunction = void* (*)(std::size_t);
// The nothrow forms (std::stable_sort's scratch buffer comes from one).
using NothrowNewFunction = void* (*)(std::size_t, const std::nothrow_t&);
template <typename Function>
Function NextFunction(const char* symbol) {
  static_assert(sizeof(void*) == sizeof(Function));
  void* f = dlsym(RTLD_NEXT, symbol);
  Function fn = nullptr;
  std::memcpy(&fn, &f, sizeof fn);
  return fn;
}
inline NewFunction NextNew(const char* symbol) { return NextFunction<NewFunction>(symbol); }
inline NothrowNewFunction NextNothrowNew(const char* symbol) { return NextFunction<NothrowNewFunction>(symbol); }
inline void NoteAllocation() {
  if (g_countingAllocations.load(std::memory_order_relaxed)) g_allocationCount.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

}  // namespace reaper::test

void* operator new(std::size_t size) {
  static const reaper::test::detail::NewFunction next = reaper::test::detail::NextNew("_Znwm");
  reaper::test::detail::NoteAllocation();
  return next(size);
}

void* operator new[](std::size_t size) {
  static const reaper::test::detail::NewFunction next = reaper::test::detail::NextNew("_Znam");
  reaper::test::detail::NoteAllocation();
  return next(size);
}

void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
  static const reaper::test::detail::NothrowNewFunction next =
      reaper::test::detail::NextNothrowNew("_ZnwmRKSt9nothrow_t");
  reaper::test::detail::NoteAllocation();
  return next(size, tag);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  static const reaper::test::detail::NothrowNewFunction next =
      reaper::test::detail::NextNothrowNew("_ZnamRKSt9nothrow_t");
  reaper::test::detail::NoteAllocation();
  return next(size, tag);
}

#pragma once

// The coroutine names routines use. Toolchains whose C++ library predates
// <coroutine> (emscripten's) still ship the same machinery under
// <experimental/coroutine>; the rest of the engine sees one set of names.
#if __has_include(<coroutine>)
#include <coroutine>
namespace reaper::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace reaper::coro
#else
#include <experimental/coroutine>
namespace reaper::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace reaper::coro
#endif

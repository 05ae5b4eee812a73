#pragma once

#include <string>
#include <string_view>

namespace reaper::StartFailure {

// The start-up found the game's own data damaged (a table below what the
// game needs, a main scene that cannot be built). The first report is logged
// as an error, and from then on the store refuses to save: a game started on
// damaged data could lower or waste progress, so none of its save points
// (focus loss, quit, any autosave) may write. The executable checks Failed()
// after the boot and after the first frame and then stops with exit code 6.
void Report(std::string_view what);
bool Failed();
// The reported line; empty when nothing failed.
const std::string& Line();
// A new boot in the same process (tests) starts without a failure.
void Reset();

}  // namespace reaper::StartFailure

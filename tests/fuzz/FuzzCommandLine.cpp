// The command line: arguments are the pieces of the input between NUL bytes.
// A line that parses must give values the game can run with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const ParseResult r = ParseCommandLine(args);
  if (r.line.has_value() == !r.error.empty()) std::abort();  // exactly one of a line and a reason
  if (!r.line) return 0;
  const CommandLine& cl = *r.line;
  if (cl.seconds && !(std::isfinite(*cl.seconds) && *cl.seconds >= 0.0)) std::abort();
  if (cl.width < 16 || cl.height < 16 || cl.width > 16384 || cl.height > 16384) std::abort();
  if (cl.screenshot && !cl.seconds) std::abort();
  (void)UsageText();
  return 0;
}

#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace reaper {
namespace {

// Longer runs would overflow the frame count (and outlast any machine).
constexpr double kMaxSeconds = 1e9;

bool ParseSeconds(const std::string& text, double& out) {
  // strtod would skip leading blanks; a value is the whole argument.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0.0 || v > kMaxSeconds) return false;
  out = v;
  return true;
}

bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
  // Digits only: strtoull would skip blanks and wrap " -5" round to a huge number.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::uint64_t a = 0, b = 0;
  if (!ParseUnsigned(text.substr(0, x), a) || !ParseUnsigned(text.substr(x + 1), b)) return false;
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

std::string UsageText() {
  return "Usage: reaper-row [OPTIONS]\n"
         "Reaper Row: an idle game in a graveyard.\n"
         "\n"
         "  --window            play in a window (the default when a display is available)\n"
         "  --offscreen         render without a display (for screenshots)\n"
         "  --headless          no rendering at all (the default without a display)\n"
         "  --web               draw on the page's canvas (the browser build's default)\n"
         "  --seconds N         run N seconds of game time at a fixed 1/60 s step, then quit\n"
         "  --size WxH          surface size in pixels (default 750x1334)\n"
         "  --screenshot FILE   with --seconds: write the last frame as a PNG\n"
         "  --save-dir DIR      save folder (default $XDG_DATA_HOME/reaper-row or\n"
         "                      ~/.local/share/reaper-row); the log then goes there too\n"
         "  --seed N            seed of the random draws (default: from the clock)\n"
         "  --assets DIR        folder of the game's assets\n"
         "  --dump-prefs        print every stored key, its kind and value, then exit\n"
         "  --help              show this text\n"
         "  --version           show the version\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
  // A folder or file value that is another option means the value was left out.
  auto isOption = [](const std::string& v) { return v.size() > 2 && v.compare(0, 2, "--") == 0; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      line.backend = BackendKind::Headless;
    } else if (a == "--window") {
      line.backend = BackendKind::Window;
    } else if (a == "--offscreen") {
      line.backend = BackendKind::Offscreen;
    } else if (a == "--web") {
      line.backend = BackendKind::Web;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v)) return fail("--seconds needs a number of seconds");
      if (!ParseSeconds(v, s)) return fail("--seconds: \"" + v + "\" is not a number of seconds (0 to 1000000000)");
      line.seconds = s;
    } else if (a == "--save-dir") {
      if (!value(v) || v.empty()) return fail("--save-dir needs a folder");
      if (isOption(v)) return fail("--save-dir needs a folder, not the option \"" + v + "\"");
      line.saveDir = v;
    } else if (a == "--assets") {
      if (!value(v) || v.empty()) return fail("--assets needs a folder");
      if (isOption(v)) return fail("--assets needs a folder, not the option \"" + v + "\"");
      line.assetsDir = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      if (isOption(v)) return fail("--screenshot needs a file name, not the option \"" + v + "\"");
      line.screenshot = v;
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      if (!ParseUnsigned(v, line.seed)) return fail("--seed: \"" + v + "\" is not a whole number (0 or more)");
      line.seedGiven = true;
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WIDTHxHEIGHT");
      if (!ParseSize(v, line.width, line.height))
        return fail("--size: \"" + v + "\" is not WIDTHxHEIGHT with sides from 16 to 16384, e.g. 750x1334");
    } else if (a == "--dump-prefs") {
      line.dumpPrefs = true;
    } else if (a == "--help" || a == "-h") {
      line.help = true;
    } else if (a == "--version") {
      line.version = true;
    } else {
      return fail("unknown option \"" + a + "\"");
    }
  }
  if (line.screenshot && !line.seconds) return fail("--screenshot needs --seconds N to know which frame to write");
  // Found out only after the whole run otherwise.
  if (line.screenshot && line.backend == BackendKind::Headless)
    return fail("--screenshot needs --offscreen or --window: --headless renders nothing");
  return ParseResult{line, {}};
}

}  // namespace reaper

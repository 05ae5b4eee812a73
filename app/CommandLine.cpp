/*
 * Turns the program's arguments into a CommandLine, or into an error text for the user.
 * ParseCommandLine walks the list once from left to right and fills fields as it goes, using small
 * strict parsers for numbers and sizes. Only then does it test which options go together, so those
 * tests do not depend on the order of typing. The first problem found ends the parse, and the
 * caller gets a message and no half-filled line. Paths are stored as given and not opened here.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/run/Screen.h"
#include "game/core/LanguageCodes.h"

namespace reaper {
namespace {

// Longer runs would overflow the frame count (and outlast any machine).
constexpr double kMaxSeconds = 1e9;

// Succeeds only for plain decimals from 0 to max, both ends included, and leaves out untouched on
// failure. "1.5" and ".5" pass; "1.2.3" fails at its second point, "-1" at its sign and "1e3" at
// its letter.
bool ParseNumber(const std::string& text, double max, double& out) {
  // Decimal digits with at most one point: strtod alone would also take
  // blanks, hexadecimal ("0x10" as 16), "inf" and exponents.
  bool digit = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // The loop lets an empty text and a lone "." through, since neither holds a wrong character;
  // this stops them.
  if (!digit) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old error would
  // otherwise be taken for this one.
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // The end test needs strtod to have read the whole text. It also matters in a locale whose
  // decimal point is a comma: there "1.5" is read only up to the 1, and is refused instead of
  // passing as 1.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0.0 || v > max) return false;
  out = v;
  return true;
}

bool ParseSeconds(const std::string& text, double& out) { return ParseNumber(text, kMaxSeconds, out); }

// Unix seconds up to the year 5138.
constexpr double kMaxClock = 1e11;

// Accepts the full 64-bit range: 18446744073709551615 passes, while one more makes strtoull report
// ERANGE and is refused. Base 10 is fixed, so "010" is ten and not octal eight. out changes only
// on success.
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

// Splits at the first small x, so "750x1334" gives 750 and 1334. With "750x" the right half is
// empty and with "1x2x3" it is "2x3"; ParseUnsigned refuses both. w and h are written together,
// after the last test has passed.
bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  std::uint64_t a = 0, b = 0;
  if (!ParseUnsigned(text.substr(0, x), a) || !ParseUnsigned(text.substr(x + 1), b)) return false;
  // The limits are compared while the sides are still 64 bits wide. Narrowing to int first could
  // turn 4294968046 (2^32 + 750) into 750 and let it through.
  if (a < static_cast<std::uint64_t>(Screen::kMinSide) || b < static_cast<std::uint64_t>(Screen::kMinSide) ||
      a > static_cast<std::uint64_t>(Screen::kMaxSide) || b > static_cast<std::uint64_t>(Screen::kMaxSide))
    return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

// The defaults and limits in this text are written out by hand: 750x1334 and 600, for example,
// repeat initial values in CommandLine, so a change there needs one here. --resume-at is parsed
// but not listed, as RunDriver::RestartIfDue adds it by itself.
std::string UsageText() {
  return "Usage: reaper-row [OPTIONS]\n"
         "Reaper Row: an idle game in a graveyard.\n"
         "\n"
         "  --window            play in a window (the default when a display is available)\n"
         "  --offscreen         render without a display (for screenshots)\n"
         "  --headless          no rendering at all (the default without a display)\n"
         "  --web               draw on the page's canvas (the browser build's default)\n"
         "  --seconds N         run N seconds of game time at a fixed 1/60 s step, then quit\n"
         "  --size WxH          surface size in pixels, sides 240 to 8192 (default 750x1334)\n"
         "  --screenshot FILE   with --seconds: write the last frame as a PNG\n"
         "  --dump-scene FILE   with --seconds: write the scene tree at the end as JSON\n"
         "  --open-window NAME[:UNITS]  once the game runs, open the window NAME\n"
         "                      (SettingsWindow, UpgradeWindow, ...), its list scrolled\n"
         "                      down UNITS canvas units: for screenshots and scene dumps\n"
         "  --quality Q         the world's resolution for this run: auto, high or low\n"
         "                      (default: the settings window's choice; offscreen, auto\n"
         "                      draws at full resolution)\n"
         "  --language CODE     store the language choice as the settings would: en, zh\n"
         "                      (simplified), zh-TW, de, es, fr, ja, pt... (texts the table\n"
         "                      lacks show in English)\n"
         "  --preset NAME       start a save folder that holds no store yet from a\n"
         "                      prepared store (loop, late, late-N: late in world N);\n"
         "                      refused if one is there\n"
         "  --save-dir DIR      save folder (default $XDG_DATA_HOME/reaper-row or\n"
         "                      ~/.local/share/reaper-row); the log then goes there too\n"
         "  --seed N            seed of the random draws (default: from the clock)\n"
         "  --assets DIR        folder of the game's assets\n"
         "  --autoplay          a player inside the game taps its way through (needs --save-dir)\n"
         "  --autoplay=PROFILE  ads (the same as --autoplay): takes rewards through advertisements;\n"
         "                      noads: never opens one; casual: like ads, 10 game minutes at a\n"
         "                      time with 8 hours away in between\n"
         "  --restart-every M   with --autoplay: quit every M game minutes and start again\n"
         "  --away S            seconds away from the game at each restart (default 600)\n"
         "  --report DIR        with --autoplay: milestones, gold and income as CSV and a chart\n"
         "  --record FILE       write every input, frame step and clock reading of the run\n"
         "  --replay FILE       play a recording again headless and say where it differs\n"
         "                      (needs --save-dir of a folder without a store; its seed,\n"
         "                      size, frames and clock are the recording's)\n"
         "  --clock-start T     the wall clock starts at T (Unix seconds) and moves with game time\n"
         "  --dump-prefs        print every stored key, its kind and value, then exit\n"
         "  --export-save       print the progress as one line of text to move it, then exit\n"
         "  --import-save FILE  replace the progress with the line in FILE (the device's\n"
         "                      settings stay), then exit\n"
         "  --help              show this text\n"
         "  --version           show the version\n"
         "\n"
         "Exit status: 0 done, 1 the screenshot could not be written, 2 a bad command\n"
         "line or a malformed or cut recording, 3 a replay differs from its recording or\n"
         "ends before it, 4 the save could not be read or written (the message names the\n"
         "folder), 5 another running game holds the save folder, 6 the game's own data is\n"
         "damaged (the message names the file and the row), 7 a save line that is cut,\n"
         "damaged or from a newer version was refused (nothing was changed).\n";
}

// args must not hold the program's name: the first entry is read as an option like the others, and
// a bare word is refused as unknown. On success the result has a line and an empty error, on
// failure a message and no line.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Kept raw for RunDriver::RestartIfDue, which builds the next process's arguments from it.
  // Values worked out below, such as the casual profile's times, are not in it; the next process
  // works them out again from the same options.
  line.args = args;
  bool awayGiven = false;
  auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
  // A folder or file value that is another option means the value was left out.
  auto isOption = [](const std::string& v) { return v.size() > 2 && v.compare(0, 2, "--") == 0; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the current option's value and moves i onto it, so the loop's own
    // ++i then steps past it: with "--seed 7" at 0 and 1, the next round starts at 2. At the end
    // of the list it returns false and moves nothing. a stays bound to the option itself, so
    // messages can still name it.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      // The backend options share one field, so the last one given wins. Unset stays distinct from
      // them all, which the --replay check below relies on.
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
      // Without this, "--save-dir --headless" would take "--headless" as the folder and lose the
      // option. A name with a single dash, or "--" alone, still counts as a folder.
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
    } else if (a == "--dump-scene") {
      if (!value(v) || v.empty()) return fail("--dump-scene needs a file name");
      if (isOption(v)) return fail("--dump-scene needs a file name, not the option \"" + v + "\"");
      line.dumpScene = v;
    } else if (a == "--open-window") {
      if (!value(v) || v.empty() || isOption(v)) return fail("--open-window needs a window's name");
      // Splits at the first colon: "UpgradeWindow:300" opens UpgradeWindow scrolled by 300 units.
      // Without a colon find gives npos, and substr then takes the whole text.
      const std::size_t colon = v.find(':');
      line.openWindow = v.substr(0, colon);
      if (colon != std::string::npos) {
        double units = 0.0;
        if (!ParseSeconds(v.substr(colon + 1), units))
          return fail("--open-window: \"" + v.substr(colon + 1) + "\" is not a number of canvas units (0 or more)");
        line.openScroll = units;
      }
      // The earlier test saw the whole value; only after the split does ":300" show an empty name.
      if (line.openWindow->empty()) return fail("--open-window needs a window's name");
    } else if (a == "--quality") {
      if (!value(v)) return fail("--quality needs auto, high or low");
      if (v != "auto" && v != "high" && v != "low") return fail("--quality: \"" + v + "\" is none of auto, high, low");
      line.quality = v;
    } else if (a == "--language") {
      if (!value(v) || v.empty()) return fail("--language needs a language code such as zh, ja or de");
      const std::int32_t language = LanguageCodes::FromCode(v);
      if (language == LanguageCodes::kUnknown)
        return fail("--language: \"" + v +
                    "\" is none of the game's languages (en, zh, zh-TW, de, es, fr, id, it, ja, "
                    "ko, pt, ru, th, tr, vi)");
      line.language = language;
    } else if (a == "--preset") {
      if (!value(v) || v.empty()) return fail("--preset needs the name of a prepared store");
      if (isOption(v)) return fail("--preset needs a name, not the option \"" + v + "\"");
      line.preset = v;
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      if (!ParseUnsigned(v, line.seed)) return fail("--seed: \"" + v + "\" is not a whole number (0 or more)");
      // 0 is a seed like any other, so a flag has to say whether one was given. RunDriver and the
      // --replay check both read it.
      line.seedGiven = true;
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WIDTHxHEIGHT");
      if (!ParseSize(v, line.width, line.height))
        return fail("--size: \"" + v + "\" is not WIDTHxHEIGHT with sides from " + std::to_string(Screen::kMinSide) +
                    " to " + std::to_string(Screen::kMaxSide) + ", e.g. 750x1334");
      line.sizeGiven = true;
    } else if (a == "--record" || a == "--replay" || a == "--report") {
      if (!value(v) || v.empty()) return fail(a + " needs a file or folder");
      if (isOption(v)) return fail(a + " needs a file or folder, not the option \"" + v + "\"");
      (a == "--record" ? line.record : a == "--replay" ? line.replay : line.report) = v;
    } else if (a == "--autoplay" || a.rfind("--autoplay=", 0) == 0) {
      line.autoplay = true;
      if (a != "--autoplay") {
        line.autoplayProfile = a.substr(std::string("--autoplay=").size());
        // "--autoplay=" with nothing after it yields an empty profile and is refused here too.
        // RunDriver::Prepare relies on this list, since it treats whatever is not noads or casual
        // as ads.
        if (line.autoplayProfile != "ads" && line.autoplayProfile != "noads" && line.autoplayProfile != "casual")
          return fail("--autoplay=\"" + line.autoplayProfile + "\" is not a profile (ads, noads, casual)");
      }
    } else if (a == "--restart-every" || a == "--away" || a == "--clock-start" || a == "--resume-at") {
      double s = 0;
      if (!value(v)) return fail(a + " needs a number");
      // A Unix time needs more room than a length of play: 1700000000 is already above 1e9.
      const double max = a == "--clock-start" ? kMaxClock : kMaxSeconds;
      if (!ParseNumber(v, max, s))
        return fail(a + ": \"" + v + "\" is not a number from 0 to " + (a == "--clock-start" ? "1e11" : "1e9"));
      if (a == "--restart-every") {
        // 0.1 minutes is 6 seconds, or 360 frames at 1/60 s. The floor also keeps out 0, which
        // RunDriver would take as no session limit at all.
        if (s < 0.1) return fail("--restart-every: \"" + v + "\" is shorter than 0.1 game minutes");
        line.restartEveryMinutes = s;
      } else if (a == "--away") {
        line.awaySeconds = s;
        awayGiven = true;
      } else if (a == "--clock-start") {
        line.clockStart = s;
      } else {
        line.resumeAt = s;
      }
    } else if (a == "--dump-prefs") {
      line.dumpPrefs = true;
    } else if (a == "--export-save") {
      line.exportSave = true;
    } else if (a == "--import-save") {
      if (!value(v) || v.empty()) return fail("--import-save needs a file holding a save line");
      if (isOption(v)) return fail("--import-save needs a file, not the option \"" + v + "\"");
      line.importSave = v;
    } else if (a == "--help" || a == "-h") {
      // Only noted, so the rest of the line is still parsed: an unknown option beside --help
      // remains an error.
      line.help = true;
    } else if (a == "--version") {
      line.version = true;
    } else {
      return fail("unknown option \"" + a + "\"");
    }
  }
  // Each of these does one job on the store and exits.
  if (int(line.dumpPrefs) + int(line.exportSave) + int(line.importSave.has_value()) > 1)
    return fail("--dump-prefs, --export-save and --import-save each run alone: give one of them");
  if ((line.exportSave || line.importSave) &&
      (line.preset || line.replay || line.record || line.autoplay || line.seconds))
    return fail(
        "--export-save and --import-save only read or write the store: they take no --preset, --replay, "
        "--record, --autoplay or --seconds");
  if (line.screenshot && !line.seconds) return fail("--screenshot needs --seconds N to know which frame to write");
  if (line.dumpScene && !line.seconds) return fail("--dump-scene needs --seconds N to know when the run ends");
  // A replay starts from the store it recorded; a prepared one would replace it.
  if (line.preset && line.replay) return fail("--preset cannot be used with --replay, which brings its own store");
  // Found out only after the whole run otherwise.
  if (line.screenshot && line.backend == BackendKind::Headless)
    return fail("--screenshot needs --offscreen or --window: --headless renders nothing");
  if (line.replay) {
    if (line.record || line.autoplay) return fail("--replay plays a recording: it takes no --record or --autoplay");
    // What the recording fixes would be silently overridden: say so instead.
    std::string overridden;
    // Collects the conflicting options before failing, so one message names them all: with --seed
    // 7 --size 800x600 it ends in "--seed, --size". --resume-at has no flag of its own and counts
    // as given when its value is not 0.
    for (const auto& [given, name] :
         {std::pair{line.seconds.has_value(), "--seconds"}, std::pair{line.seedGiven, "--seed"},
          std::pair{line.sizeGiven, "--size"}, std::pair{line.clockStart.has_value(), "--clock-start"},
          std::pair{line.resumeAt != 0.0, "--resume-at"}})
      if (given) overridden += std::string(overridden.empty() ? "" : ", ") + name;
    if (!overridden.empty())
      return fail("--replay takes its frames, seed, size and clock from the recording: drop " + overridden);
    if (line.backend && *line.backend != BackendKind::Headless) return fail("--replay runs headless");
    if (!line.saveDir) return fail("--replay needs --save-dir DIR: the replay plays on a store of its own");
  }
  if (line.autoplay && !line.saveDir) return fail("--autoplay needs --save-dir DIR: it would play on your own save");
  if (line.report && !line.autoplay) return fail("--report needs --autoplay");
  if (line.autoplayProfile == "casual") {
    // The casual player's sessions: ten game minutes, then eight hours away.
    if (line.restartEveryMinutes || awayGiven)
      return fail("--autoplay=casual plays 10 game minutes with 28800 s away: it takes no --restart-every or --away");
    // A session is then 36000 frames at 1/60 s. Setting this before the checks below matters: the
    // casual profile counts as restarting, so --record is refused with it as well.
    line.restartEveryMinutes = 10.0;
    line.awaySeconds = 28800.0;
  }
  if (line.restartEveryMinutes && !line.autoplay) return fail("--restart-every needs --autoplay");
  if (line.restartEveryMinutes && line.record) return fail("--record follows one run: it takes no --restart-every");
  return ParseResult{line, {}};
}

}  // namespace reaper

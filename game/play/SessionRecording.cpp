/*
 * Writes a run to a text file line by line as it happens, and reads such a file back into a
 * Recording. On the writing side Open comes first, then the header, then input, focus and resize
 * events stamped with the frame they precede, each frame's own line, and finally Finish with the
 * quit line and the end store. Load takes the same lines in one pass and refuses the whole file at
 * the first line that breaks the format or its order. The store helpers turn a PrefStore into
 * escaped text lines and back, which is how the store at boot and at quit travels inside the
 * recording.
 */
#include "game/play/SessionRecording.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/run/Screen.h"
#include "engine/store/NumberText.h"
#include "engine/store/PrefStore.h"

namespace reaper {
namespace {

// The format's version: 2 gives the quit line the number of frames run, so a
// recording whose last frames were cut is told from a short run.
constexpr const char* kMagicWord = "reaper-row-recording";
// Load compares the first line twice, first its start with the bare word and then the whole line
// with this text, so a file of another version gets a different message from a file that is no
// recording at all.
constexpr const char* kMagic = "reaper-row-recording 2";

// The line's fields, split at single spaces (an empty field where two meet).
void Fields(std::string_view text, std::vector<std::string_view>& out) {
  // The views point into the caller's text and are valid only as long as it is. Two spaces in a
  // row or a trailing one give an empty field, so a stray blank changes the count that Load
  // checks.
  out.clear();
  if (text.empty()) return;
  std::size_t from = 0;
  for (;;) {
    const auto space = text.find(' ', from);
    out.push_back(text.substr(from, space == std::string_view::npos ? std::string_view::npos : space - from));
    if (space == std::string_view::npos) return;
    from = space + 1;
  }
}

// Plain decimal digits: no sign, blank, exponent or point ("1e5" is no clock, "-1" no seed).
std::optional<std::uint64_t> ParseWhole(std::string_view text) {
  // The largest 64-bit value, 18446744073709551615, has 20 digits, so a longer text is refused
  // even if it only has leading zeros.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently. With v at
    // 1844674407370955161 a digit of 5 still fits, but for 6 the limit drops to
    // 1844674407370955160 and the text is refused.
    if (v > (UINT64_MAX - digit) / 10) return std::nullopt;
    v = v * 10 + digit;
  }
  return v;
}

// Microseconds of the wall clock: decimal digits, at most a leading minus (a clock before 1970).
std::optional<std::int64_t> ParseMicros(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  const auto v = ParseWhole(negative ? text.substr(1) : text);
  // The magnitude is held to INT64_MAX for both signs, so the negation below cannot overflow; the
  // lowest int64 itself is therefore refused. A lone "-" leaves an empty text, which ParseWhole
  // turns down.
  if (!v || *v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  return negative ? -static_cast<std::int64_t>(*v) : static_cast<std::int64_t>(*v);
}

// A finite float as "%.9g" writes it (digits, sign, point, exponent); no blanks, hexadecimal or "inf".
std::optional<float> ParseFloat(std::string_view text) {
  if (text.empty() || text.find_first_of(" \t\r\n\v\f") != std::string_view::npos) return std::nullopt;
  const auto v = NumberText::ParseDouble(text);
  // Converting a double outside float's range is undefined, so the range is checked before the
  // cast; an infinity fails the same comparison.
  if (!v || std::fabs(*v) > static_cast<double>(FLT_MAX)) return std::nullopt;
  return static_cast<float>(*v);
}

// Takes lower-case digits only, the way NoteHash writes them. Sixteen digits fill exactly 64 bits,
// so the loop cannot overflow: "1f" gives 1 * 16 + 15 = 31.
std::optional<std::uint64_t> ParseHex(std::string_view text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint64_t>(digit);
  }
  return v;
}

// Load compares against its own copies of these words, so a word changed here must change there
// too, or new recordings no longer load.
const char* EventWord(RecordedEvent::Kind kind) {
  switch (kind) {
    case RecordedEvent::Kind::Down:
      return "down";
    case RecordedEvent::Kind::Move:
      return "move";
    case RecordedEvent::Kind::Up:
      return "up";
    case RecordedEvent::Kind::CancelAll:
      return "cancel";
    case RecordedEvent::Kind::Zoom:
      return "zoom";
    case RecordedEvent::Kind::Focus:
      return "focus";
    case RecordedEvent::Kind::Resize:
      return "resize";
  }
  return "?";
}

// Undoes the backslash escapes of a store line: t, n and r become tab, newline and carriage
// return, any other character after a backslash stands for itself, and a lone backslash at the end
// is kept.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // Stepping over the escaped character here keeps it from being read again: two backslashes
    // followed by n give one backslash and the letter n, not a newline.
    const char c = text[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

}  // namespace

// The lines stay escaped, so each one fits on a single line of the recording; FillStore does the
// unescaping.
std::vector<std::string> StoreLines(const PrefStore& store) {
  std::vector<std::string> lines;
  std::istringstream in(store.DumpSorted());
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The store is emptied before the first line is looked at, so after a failure it holds just the
// lines before the bad one and not its former contents.
bool FillStore(PrefStore& store, const std::vector<std::string>& lines, std::string& error) {
  store.DeleteAll();
  for (const std::string& line : lines) {
    const auto a = line.find('\t');
    // Without a first tab b becomes npos as well, so the one test below catches either missing
    // tab.
    const auto b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) {
      error = "store line without key, kind and value: \"" + line + "\"";
      return false;
    }
    // Unescaped only after the line is split, so a tab that belongs to the key cannot be taken for
    // a separator.
    const std::string key = Unescape(std::string_view(line).substr(0, a));
    const std::string_view kind = std::string_view(line).substr(a + 1, b - a - 1);
    const std::string_view value = std::string_view(line).substr(b + 1);
    if (kind == "int") {
      const auto v = NumberText::ParseInt64(value);
      // Parsed as 64 bits and range-checked first, so a number too big for an int is reported
      // instead of being cut down by the cast.
      if (!v || *v < INT32_MIN || *v > INT32_MAX) {
        error = "store line with a bad int: \"" + line + "\"";
        return false;
      }
      store.SetInt(key, static_cast<int>(*v));
    } else if (kind == "float") {
      const auto v = NumberText::ParseDouble(value);
      if (!v) {
        error = "store line with a bad float: \"" + line + "\"";
        return false;
      }
      store.SetFloat(key, static_cast<float>(*v));
    } else if (kind == "string") {
      store.SetString(key, Unescape(value));
    } else {
      error = "store line of an unknown kind: \"" + line + "\"";
      return false;
    }
  }
  return true;
}

// Header lines are not demanded: a seed, size or clock that is absent leaves the default from
// Recording, and a repeated one overwrites the earlier. The quit line is the one the file must
// have.
std::optional<Recording> Recording::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the recording " + file.string();
    return std::nullopt;
  }
  Recording r;
  std::string line;
  int number = 0;
  // Captures the line number by reference, so each message names the line being read at that
  // moment. Returning nullopt lets every check leave Load in one statement.
  auto bad = [&](const std::string& why) {
    error = file.string() + ":" + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  number = 1;
  if (!std::getline(in, line) || line.compare(0, std::strlen(kMagicWord), kMagicWord) != 0)
    return bad("not a reaper-row recording (the first line is not \"" + std::string(kMagic) + "\")");
  if (line != kMagic)
    return bad("a recording of another format (\"" + line + "\", this game reads \"" + std::string(kMagic) +
               "\"): record the run again");
  bool quit = false;
  long long quitFrames = -1;
  double seconds = 0.0;  // game time of the frames read so far
  std::vector<std::string_view> f;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    const auto space = line.find(' ');
    const std::string tag = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    // Store lines are kept raw and taken before the split into fields, because their keys and
    // values may contain spaces. They also bypass the check for lines after the quit line, which
    // is where Finish writes the end store.
    if (tag == "p" || tag == "s") {
      (tag == "p" ? r.startStore : r.endStore).push_back(rest);
      continue;
    }
    if (tag == "ads") {
      r.ads = rest;
      continue;
    }
    // The fields are views into rest, which lives for this pass of the loop only; whatever is to
    // be kept has to be parsed or copied.
    Fields(rest, f);
    if (quit && (tag == "f" || tag == "e" || tag == "h" || tag == "quit"))
      return bad("\"" + tag + "\" line after the quit line");
    if (tag == "seed") {
      const auto v = f.size() == 1 ? ParseWhole(f[0]) : std::nullopt;
      if (!v) return bad("seed \"" + rest + "\" is not a whole number (0 or more)");
      r.seed = *v;
    } else if (tag == "size") {
      const auto w = f.size() == 2 ? ParseWhole(f[0]) : std::nullopt;
      const auto h = f.size() == 2 ? ParseWhole(f[1]) : std::nullopt;
      // Compared as unsigned 64-bit numbers before the casts to int, so a huge side cannot wrap
      // into the allowed range.
      if (!w || !h || *w < static_cast<std::uint64_t>(Screen::kMinSide) ||
          *h < static_cast<std::uint64_t>(Screen::kMinSide) || *w > static_cast<std::uint64_t>(Screen::kMaxSide) ||
          *h > static_cast<std::uint64_t>(Screen::kMaxSide))
        return bad("size \"" + rest + "\" is not two sides from " + std::to_string(Screen::kMinSide) + " to " +
                   std::to_string(Screen::kMaxSide));
      r.width = static_cast<int>(*w);
      r.height = static_cast<int>(*h);
    } else if (tag == "clock") {
      const auto v = f.size() == 1 ? ParseMicros(f[0]) : std::nullopt;
      if (!v) return bad("clock \"" + rest + "\" is not a whole number of microseconds");
      r.bootClock = *v;
    } else if (tag == "quit") {
      const auto wall = f.size() == 2 ? ParseMicros(f[0]) : std::nullopt;
      const auto frames = f.size() == 2 ? ParseWhole(f[1]) : std::nullopt;
      if (!wall || !frames) return bad("quit \"" + rest + "\" is not the clock in microseconds and the frames run");
      r.quitClock = *wall;
      quitFrames = static_cast<long long>(*frames);
      quit = true;
    } else if (tag == "f") {
      const auto frame = f.size() == 3 ? ParseWhole(f[0]) : std::nullopt;
      const auto wall = f.size() == 3 ? ParseMicros(f[2]) : std::nullopt;
      if (!frame || !wall) return bad("frame line \"" + rest + "\" is not frame, step and clock");
      // The number must equal the count of frames read so far, starting at 0. A gap or a duplicate
      // fails, and a frame's index in the vector is its number.
      if (*frame != r.frames.size()) return bad("frames out of order");
      const auto step = ParseFloat(f[1]);
      // Written as a negated comparison so that a NaN, for which every ordered comparison is
      // false, is refused too. Steps of exactly 0 and 10 seconds pass.
      if (!step || !(*step >= 0.0f) || *step > 10.0f)
        return bad("frame step \"" + std::string(f[1]) + "\" is not a number of seconds");
      r.frames.push_back(Frame{*step, *wall});
      seconds += static_cast<double>(*step);
    } else if (tag == "h") {
      const auto second = f.size() == 2 ? ParseWhole(f[0]) : std::nullopt;
      if (!second) return bad("hash line \"" + rest + "\" is not a second and a hash");
      const auto value = ParseHex(f[1]);
      if (!value) return bad("hash \"" + std::string(f[1]) + "\" is not hexadecimal");
      // Seconds must strictly rise, so no second has two hashes; skipped seconds are accepted.
      if (!r.hashes.empty() && static_cast<long long>(*second) <= r.hashes.back().second)
        return bad("hash of game second " + std::to_string(*second) + " out of order");
      r.hashes.push_back(Hash{static_cast<long long>(*second), *value});
    } else if (tag == "e") {
      RecordedEvent e;
      const auto frame = f.size() >= 2 ? ParseWhole(f[0]) : std::nullopt;
      if (!frame) return bad("event \"" + rest + "\" without frame and kind");
      e.frame = static_cast<long long>(*frame);
      // An event stands above the line of the frame it is fed for. Once frames 0 to 2 are read the
      // size is 3, so an event for frame 2 comes too late and one for frame 3 is fine.
      if (e.frame < static_cast<long long>(r.frames.size())) return bad("event for a frame already stepped");
      // The replay feeds events in file order as their frames come: one
      // written after a later frame's would be fed late.
      if (!r.events.empty() && e.frame < r.events.back().frame)
        return bad("event for an earlier frame than the one before it");
      const std::string_view word = f[1];
      // Cannot wrap below zero: frame has a value only when there are at least two fields, which
      // also makes f[1] valid above.
      const std::size_t values = f.size() - 2;
      bool ok = true;
      if (word == "down" || word == "move" || word == "up") {
        e.kind = word == "down"   ? RecordedEvent::Kind::Down
                 : word == "move" ? RecordedEvent::Kind::Move
                                  : RecordedEvent::Kind::Up;
        const auto finger = values == 3 ? ParseWhole(f[2]) : std::nullopt;
        const auto x = values == 3 ? ParseFloat(f[3]) : std::nullopt;
        const auto y = values == 3 ? ParseFloat(f[4]) : std::nullopt;
        // The bound on the finger keeps the cast to int below in range, and the order of the tests
        // means finger is read only once it is known to hold a value.
        ok = finger && *finger < 1000 && x && y;
        if (ok) {
          e.finger = static_cast<int>(*finger);
          e.position = Vec2{*x, *y};
        }
      } else if (word == "cancel") {
        e.kind = RecordedEvent::Kind::CancelAll;
        ok = values == 0;
      } else if (word == "zoom") {
        e.kind = RecordedEvent::Kind::Zoom;
        const auto zoom = values == 1 ? ParseFloat(f[2]) : std::nullopt;
        ok = zoom.has_value();
        if (ok) e.zoom = *zoom;
      } else if (word == "focus") {
        e.kind = RecordedEvent::Kind::Focus;
        ok = values == 1 && (f[2] == "0" || f[2] == "1");
        // Testing ok first keeps f[2] from being read when the field is absent.
        e.focus = ok && f[2] == "1";
      } else if (word == "resize") {
        e.kind = RecordedEvent::Kind::Resize;
        const auto w = values == 2 ? ParseWhole(f[2]) : std::nullopt;
        const auto h = values == 2 ? ParseWhole(f[3]) : std::nullopt;
        // A window may be dragged smaller or larger than a run may ask for.
        ok = w && h && *w >= 1 && *h >= 1 && *w <= 65536 && *h <= 65536;
        if (ok) {
          e.width = static_cast<int>(*w);
          e.height = static_cast<int>(*h);
        }
      } else {
        return bad("unknown event \"" + std::string(word) + "\"");
      }
      if (!ok) return bad("event \"" + std::string(word) + "\" without its values: \"" + rest + "\"");
      r.events.push_back(e);
    } else {
      return bad("unknown line \"" + tag + "\"");
    }
  }
  if (!quit) return bad("the recording has no quit line: the run did not end");
  // Catches a file that has its quit line but lacks frame lines: with 120 frames read and "130" on
  // the quit line, the recording is refused.
  if (quitFrames != static_cast<long long>(r.frames.size())) {
    char why[200];
    std::snprintf(why, sizeof why,
                  "the recording's frames stop after frame %zu (game second %lld), but the run quit after %lld "
                  "frames: its last frames were cut",
                  r.frames.size(), static_cast<long long>(seconds), quitFrames);
    return bad(why);
  }
  return r;
}

// Input and the engine hold plain pointers to this recorder, so they must be cleared before it
// goes. The input listener is removed only if it is still this one. After Finish there is nothing
// left to undo here.
SessionRecorder::~SessionRecorder() {
  if (Input::Listener() == this) Input::SetListener(nullptr);
  if (focusOf_) focusOf_->SetFocusListener(nullptr);
}

// The engine is not owned and must stay alive until Finish or the destructor, both of which call
// it to remove the listener.
void SessionRecorder::ListenToFocus(Engine& engine) {
  focusOf_ = &engine;
  engine.SetFocusListener(this);
}

// An existing file of that name is emptied. The recorder starts to hear input only once the file
// is open, so a failed Open leaves the input listener as it was.
bool SessionRecorder::Open(const std::filesystem::path& file, std::string& error) {
  out_.open(file, std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + file.string();
    return false;
  }
  out_ << kMagic << '\n';
  Input::SetListener(this);
  return true;
}

// The advertisement text and the store lines go out unescaped, so none may contain a line break:
// the rest would be read as a line of its own. The flush puts the header on disk before the first
// frame runs.
void SessionRecorder::WriteHeader(std::uint64_t seed, int width, int height, const std::string& ads,
                                  std::int64_t bootClock, const std::vector<std::string>& startStore) {
  out_ << "seed " << seed << "\nsize " << width << ' ' << height << "\nads " << ads << "\nclock " << bootClock << '\n';
  for (const std::string& line : startStore) out_ << "p " << line << '\n';
  out_.flush();
}

void SessionRecorder::BeginFrame(long long frame, float step, std::int64_t wall) {
  char buf[96];
  const int n = std::snprintf(buf, sizeof buf, "f %lld %.9g %" PRId64 "\n", frame, static_cast<double>(step), wall);
  out_.write(buf, n);
  // The line for this frame is now written, so whatever is fed next belongs to the following one:
  // after BeginFrame(5, ...) events carry 6. With 5 they would be refused by Load as events for a
  // frame already stepped.
  frame_ = frame + 1;
}

void SessionRecorder::OnInputFed(Kind kind, int fingerId, Vec2 position, float value) {
  char buf[128];
  // The length snprintf returns is the number of bytes written out, so the buffer must hold the
  // longest possible line. The longest here, with a full frame number, finger and two floats,
  // stays under 80 characters.
  int n = 0;
  switch (kind) {
    case Kind::Down:
    case Kind::Move:
    case Kind::Up:
      n = std::snprintf(buf, sizeof buf, "e %lld %s %d %.9g %.9g\n", frame_,
                        EventWord(kind == Kind::Down   ? RecordedEvent::Kind::Down
                                  : kind == Kind::Move ? RecordedEvent::Kind::Move
                                                       : RecordedEvent::Kind::Up),
                        fingerId, static_cast<double>(position.x), static_cast<double>(position.y));
      break;
    case Kind::CancelAll:
      n = std::snprintf(buf, sizeof buf, "e %lld cancel\n", frame_);
      break;
    case Kind::Zoom:
      n = std::snprintf(buf, sizeof buf, "e %lld zoom %.9g\n", frame_, static_cast<double>(value));
      break;
  }
  out_.write(buf, n);
}

void SessionRecorder::OnFocusChanged(bool hasFocus) {
  char buf[64];
  out_.write(buf, std::snprintf(buf, sizeof buf, "e %lld focus %d\n", frame_, hasFocus ? 1 : 0));
}

// Shares the frame counter with the input and focus events, so a resize keeps its place among
// them. Load accepts sides from 1 to 65536 for it, a wider range than for the starting size.
void SessionRecorder::NoteResize(int width, int height) {
  char buf[64];
  out_.write(buf, std::snprintf(buf, sizeof buf, "e %lld resize %d %d\n", frame_, width, height));
}

// Must be called with rising seconds, or Load refuses the file. The hash is padded to 16
// lower-case digits, the longest text ParseHex takes.
void SessionRecorder::NoteHash(long long second, std::uint64_t hash) {
  char buf[64];
  out_.write(buf, std::snprintf(buf, sizeof buf, "h %lld %016" PRIx64 "\n", second, hash));
  out_.flush();  // once a second: a run that dies keeps its recording up to here
}

// Both listeners are removed before the quit line is written, since an event line after it would
// make the recording unreadable. framesRun has to match the number of BeginFrame calls, which Load
// compares.
void SessionRecorder::Finish(std::int64_t quitClock, long long framesRun, const std::vector<std::string>& endStore) {
  if (Input::Listener() == this) Input::SetListener(nullptr);
  if (focusOf_) focusOf_->SetFocusListener(nullptr);
  // Forgetting the engine keeps the destructor from calling one that may be gone by then.
  focusOf_ = nullptr;
  out_ << "quit " << quitClock << ' ' << framesRun << '\n';
  for (const std::string& line : endStore) out_ << "s " << line << '\n';
  out_.flush();
  // A stream keeps its error state once a write has failed, so this one test after the flush
  // covers all writes since Open.
  if (!out_) Log::Error("the recording could not be written completely");
  out_.close();
}

}  // namespace reaper

/*
 * Writes a run as text while it goes on and reads such text back into a Recording.
 * SessionRecorder::Open starts the file and registers the recorder as the input listener, and from
 * then on each call appends one record, stamped through the shared frame_ counter. WriteHeader and
 * Finish put the store lines from StoreLines at either end. Load parses the same tags and refuses
 * a file without a quit line, so Finish has to run before a recording can be loaded. FillStore
 * turns the saved lines back into store entries.
 */
#include "game/play/SessionRecording.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/store/NumberText.h"
#include "engine/store/PrefStore.h"

namespace reaper {
namespace {

constexpr const char* kMagic = "reaper-row-recording 1";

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

// Undoes backslash escapes: the two characters \t become a tab, \n and \r likewise, and any other
// escaped character stands for itself, so a doubled backslash gives one. A lone backslash at the
// very end has nothing to escape and is kept.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

}  // namespace

std::vector<std::string> StoreLines(const PrefStore& store) {
  std::vector<std::string> lines;
  std::istringstream in(store.DumpSorted());
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Clears the store before reading the first line, so on false it holds the entries set ahead of
// the bad line, not its former contents. Key and string value are unescaped only after the line is
// split, which keeps an escaped tab inside a key from being taken for a separator.
bool FillStore(PrefStore& store, const std::vector<std::string>& lines, std::string& error) {
  store.DeleteAll();
  for (const std::string& line : lines) {
    const auto a = line.find('\t');
    // With no first tab, b becomes npos too, so the one check below covers both missing tabs.
    // Later tabs are not searched for and stay in the value.
    const auto b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) {
      error = "store line without key, kind and value: \"" + line + "\"";
      return false;
    }
    const std::string key = Unescape(std::string_view(line).substr(0, a));
    const std::string_view kind = std::string_view(line).substr(a + 1, b - a - 1);
    const std::string_view value = std::string_view(line).substr(b + 1);
    if (kind == "int") {
      const auto v = NumberText::ParseInt64(value);
      // Parsed as 64 bits and checked before the cast: 2147483648 parses well but would not fit
      // the int that SetInt gets.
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

std::optional<Recording> Recording::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the recording " + file.string();
    return std::nullopt;
  }
  Recording r;
  std::string line;
  int number = 0;
  // Captures number by reference, so the message carries the line being read when it is called.
  // The nullopt it returns converts to Load's return type, which lets each check fail in one
  // statement.
  auto bad = [&](const std::string& why) {
    error = file.string() + ":" + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  if (!std::getline(in, line) || line != kMagic) {
    number = 1;
    return bad("not a reaper-row recording (the first line is not \"" + std::string(kMagic) + "\")");
  }
  number = 1;
  bool quit = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    // Splits at the first space only, so rest keeps the spaces and tabs inside store lines and the
    // ads text. A line without a space is all tag, with an empty rest.
    const auto space = line.find(' ');
    const std::string tag = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    std::istringstream fields(rest);
    if (tag == "p" || tag == "s") {
      (tag == "p" ? r.startStore : r.endStore).push_back(rest);
    } else if (tag == "ads") {
      r.ads = rest;
    } else if (tag == "seed") {
      if (!(fields >> r.seed)) return bad("seed without a number");
    } else if (tag == "size") {
      if (!(fields >> r.width >> r.height) || r.width < 1 || r.height < 1) return bad("size without two sides");
    } else if (tag == "clock") {
      if (!(fields >> r.bootClock)) return bad("clock without micros");
    } else if (tag == "quit") {
      if (!(fields >> r.quitClock)) return bad("quit without micros");
      quit = true;
    } else if (tag == "f") {
      long long frame = -1;
      Frame f;
      std::string step;
      if (!(fields >> frame >> step >> f.wall)) return bad("frame line without frame, step and clock");
      // Frame numbers must run 0, 1, 2 without gaps, because a frame is later known only by its
      // index in r.frames.
      if (frame != static_cast<long long>(r.frames.size())) return bad("frames out of order");
      char* end = nullptr;
      f.step = std::strtof(step.c_str(), &end);
      // The end pointer rejects trailing characters, as in "0.016x". Writing the test as !(step >=
      // 0) also rejects NaN, which a plain step < 0 would let through, and the upper bound rejects
      // infinity.
      if (end != step.c_str() + step.size() || !(f.step >= 0.0f) || f.step > 10.0f)
        return bad("frame step \"" + step + "\" is not a number of seconds");
      r.frames.push_back(f);
    } else if (tag == "h") {
      Hash h;
      std::string hex;
      if (!(fields >> h.second >> hex)) return bad("hash line without second and hash");
      char* end = nullptr;
      h.value = std::strtoull(hex.c_str(), &end, 16);
      if (end != hex.c_str() + hex.size()) return bad("hash \"" + hex + "\" is not hexadecimal");
      r.hashes.push_back(h);
    } else if (tag == "e") {
      RecordedEvent e;
      std::string word;
      if (!(fields >> e.frame >> word)) return bad("event without frame and kind");
      // After "f 0" one frame has been read, so "e 1" is accepted and "e 0" is refused. This
      // matches BeginFrame, which moves the event counter on as soon as it has written the frame
      // line.
      if (e.frame < static_cast<long long>(r.frames.size())) return bad("event for a frame already stepped");
      // Stays true for cancel, which carries no values to read.
      bool ok = true;
      if (word == "down" || word == "move" || word == "up") {
        e.kind = word == "down"   ? RecordedEvent::Kind::Down
                 : word == "move" ? RecordedEvent::Kind::Move
                                  : RecordedEvent::Kind::Up;
        ok = static_cast<bool>(fields >> e.finger >> e.position.x >> e.position.y);
      } else if (word == "cancel") {
        e.kind = RecordedEvent::Kind::CancelAll;
      } else if (word == "zoom") {
        e.kind = RecordedEvent::Kind::Zoom;
        ok = static_cast<bool>(fields >> e.zoom);
      } else if (word == "focus") {
        e.kind = RecordedEvent::Kind::Focus;
        int v = 0;
        ok = static_cast<bool>(fields >> v);
        e.focus = v != 0;
      } else if (word == "resize") {
        e.kind = RecordedEvent::Kind::Resize;
        ok = static_cast<bool>(fields >> e.width >> e.height);
      } else {
        return bad("unknown event \"" + word + "\"");
      }
      if (!ok) return bad("event \"" + word + "\" without its values");
      r.events.push_back(e);
    } else {
      return bad("unknown line \"" + tag + "\"");
    }
  }
  if (!quit) return bad("the recording has no quit line: the run did not end");
  return r;
}

// Input holds a plain pointer to the listener, so it must not outlive this object. The comparison
// leaves a listener that has since taken over in place.
SessionRecorder::~SessionRecorder() {
  if (Input::Listener() == this) Input::SetListener(nullptr);
}

// Empties an existing file. Listening starts here, before WriteHeader, so input fed in between is
// written ahead of the seed line; Load takes the tags after the first line in any order and
// accepts that.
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

// The ads text and the store lines must contain no newline, since Load reads one record per line.
// The flush puts the starting state in the file before the first frame.
void SessionRecorder::WriteHeader(std::uint64_t seed, int width, int height, const std::string& ads,
                                  std::int64_t bootClock, const std::vector<std::string>& startStore) {
  out_ << "seed " << seed << "\nsize " << width << ' ' << height << "\nads " << ads << "\nclock " << bootClock << '\n';
  for (const std::string& line : startStore) out_ << "p " << line << '\n';
  out_.flush();
}

// Closes the events of this frame: those written earlier carry its number, and those that follow
// carry frame + 1.
void SessionRecorder::BeginFrame(long long frame, float step, std::int64_t wall) {
  char buf[96];
  // snprintf returns the length it wanted, not the length it wrote, so the buffer must hold the
  // longest line or write would read past it. Here that is about 60 characters: two 64-bit numbers
  // of up to 20 and a float of up to 15, plus separators.
  const int n = std::snprintf(buf, sizeof buf, "f %lld %.9g %" PRId64 "\n", frame, static_cast<double>(step), wall);
  out_.write(buf, n);
  frame_ = frame + 1;
}

// Position and finger are written for Down, Move and Up, value for Zoom only. A kind without a
// case leaves n at 0 and writes nothing.
void SessionRecorder::OnInputFed(Kind kind, int fingerId, Vec2 position, float value) {
  char buf[128];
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

// Input kinds include no focus or size change, so the caller reports those through this method and
// NoteResize. Sharing frame_ and the stream keeps them in order with the taps around them.
void SessionRecorder::NoteFocus(bool focus) {
  char buf[64];
  out_.write(buf, std::snprintf(buf, sizeof buf, "e %lld focus %d\n", frame_, focus ? 1 : 0));
}

void SessionRecorder::NoteResize(int width, int height) {
  char buf[64];
  out_.write(buf, std::snprintf(buf, sizeof buf, "e %lld resize %d %d\n", frame_, width, height));
}

void SessionRecorder::NoteHash(long long second, std::uint64_t hash) {
  char buf[64];
  out_.write(buf, std::snprintf(buf, sizeof buf, "h %lld %016" PRIx64 "\n", second, hash));
  out_.flush();  // once a second: a run that dies keeps its recording up to here
}

// Stops listening first, so no input event lands after the quit line. The stream is tested after
// the flush because a failed write may show only when the buffer goes out; the error state also
// persists from earlier writes. Closing makes IsOpen false.
void SessionRecorder::Finish(std::int64_t quitClock, const std::vector<std::string>& endStore) {
  if (Input::Listener() == this) Input::SetListener(nullptr);
  out_ << "quit " << quitClock << '\n';
  for (const std::string& line : endStore) out_ << "s " << line << '\n';
  out_.flush();
  if (!out_) Log::Error("the recording could not be written completely");
  out_.close();
}

}  // namespace reaper

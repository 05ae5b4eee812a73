#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/run/Engine.h"
#include "engine/run/Input.h"

namespace reaper {

class PrefStore;

// One thing that happened to the game between two frames.
struct RecordedEvent {
  enum class Kind { Down, Move, Up, CancelAll, Zoom, Focus, Resize };
  long long frame = 0;  // fed before this frame is stepped
  Kind kind = Kind::Down;
  int finger = 0;  // Down, Move, Up
  Vec2 position;   // Down, Move, Up
  float zoom = 0.0f;
  bool focus = true;          // Focus
  int width = 0, height = 0;  // Resize
};

// A whole run as data: how it started (seed, surface size, advertisement
// settings, wall clock and store at boot), every input event with its frame,
// each frame's time step and wall-clock reading, the state hash of each game
// second, and the store it ended with. Text, one record per line:
//   reaper-row-recording 2
//   seed 7 | size 750 1334 | ads <REAPER_ADS text, may be empty> | clock <boot micros>
//   p <store line>            the store at boot (PrefStore::DumpSorted lines)
//   e <frame> down|move|up <finger> <x> <y> | e <frame> cancel | e <frame> zoom <d>
//   e <frame> focus 0|1 | e <frame> resize <w> <h>
//   f <frame> <step seconds> <wall micros>
//   h <second> <hash in hex>
//   quit <wall micros> <frames run>
//   s <store line>            the store after the quit
// Floats are written with nine significant digits, which reads back the same
// float; every whole number is plain decimal digits (a clock may be negative).
struct Recording {
  std::uint64_t seed = 0;
  int width = 750, height = 1334;
  std::string ads;
  std::int64_t bootClock = 0;
  std::int64_t quitClock = 0;
  std::vector<std::string> startStore;
  std::vector<RecordedEvent> events;
  struct Frame {
    float step = 0.0f;
    std::int64_t wall = 0;
  };
  std::vector<Frame> frames;
  struct Hash {
    long long second = 0;
    std::uint64_t value = 0;
  };
  std::vector<Hash> hashes;
  std::vector<std::string> endStore;

  // nullopt with `error` naming the line when the file cannot be read, is not
  // a recording, holds a malformed value, or lost its last frames.
  static std::optional<Recording> Load(const std::filesystem::path& file, std::string& error);
};

// Splits a store dump into its lines, and fills a store from such lines
// (keys the lines do not name are dropped). false with `error` on a line
// that is no "key TAB kind TAB value".
std::vector<std::string> StoreLines(const PrefStore& store);
bool FillStore(PrefStore& store, const std::vector<std::string>& lines, std::string& error);

// Writes a recording while the run goes on, line by line, so that a run that
// dies still leaves everything up to its last frame. It hears input and
// focus changes as they are fed, so they keep their order within a frame and
// a focus lost and won back between two frames is noted twice.
class SessionRecorder final : public InputListener, public FocusListener {
 public:
  ~SessionRecorder() override;
  bool Open(const std::filesystem::path& file, std::string& error);
  bool IsOpen() const { return out_.is_open(); }

  void WriteHeader(std::uint64_t seed, int width, int height, const std::string& ads, std::int64_t bootClock,
                   const std::vector<std::string>& startStore);
  // Events fed from now on belong to `frame`, which is stepped next.
  void BeginFrame(long long frame, float step, std::int64_t wall);
  void OnInputFed(Kind kind, int fingerId, Vec2 position, float value) override;
  // Listens to `engine`'s focus from now until Finish.
  void ListenToFocus(Engine& engine);
  void OnFocusChanged(bool hasFocus) override;
  void NoteResize(int width, int height);
  void NoteHash(long long second, std::uint64_t hash);
  void Finish(std::int64_t quitClock, long long framesRun, const std::vector<std::string>& endStore);

 private:
  std::ofstream out_;
  Engine* focusOf_ = nullptr;
  long long frame_ = 0;  // the frame events are fed for
  std::string line_;     // reused: writing a line allocates nothing once warmed up
};

}  // namespace reaper

// The recording loader on any file: a recording it accepts must keep what
// a replay relies on (frames in order, the quit line's frame count met),
// and its stores must fill a store or say which line they cannot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/store/PrefStore.h"
#include "game/play/SessionRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  fuzz::QuietLog();
  static const std::filesystem::path file = fuzz::ScratchFolder("recording") / "run.rec";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  const std::optional<Recording> recording = Recording::Load(file, error);
  if (!recording) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  long long lastFrame = -1;
  for (const RecordedEvent& e : recording->events) {
    if (e.frame < lastFrame || e.frame < 0) std::abort();  // replayed in the order recorded
    lastFrame = e.frame;
  }
  for (const std::vector<std::string>* lines : {&recording->startStore, &recording->endStore}) {
    PrefStore store;
    store.OpenInMemory();
    std::string why;
    if (!FillStore(store, *lines, why) && why.empty()) std::abort();
  }
  return 0;
}

#pragma once

#include <memory>

namespace reaper {

class AudioMixer;

// Feeds a mixer to the machine's sound device. Pump runs once per frame on
// the main thread and tops the device's queue up to a little more than a
// frame ahead, so no thread of ours ever runs the mixer.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Pump(AudioMixer& mixer) = 0;
};

// SDL2's audio device, or nullptr (with a log line saying why) when there is
// no device; the game then plays silently.
std::unique_ptr<AudioOutput> CreateSdlAudioOutput();
// The browser's sound (the browser build only), or nullptr with a log line.
std::unique_ptr<AudioOutput> CreateWebAudioOutput();

}  // namespace reaper

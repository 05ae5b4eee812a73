/*
 * Plays the mixer's sound through an SDL device that is fed by queueing, without a callback. Open
 * starts the audio subsystem and the device; each Pump then tops the queue up, so it has to be
 * called often enough to keep it from running dry.
 */
#include <SDL.h>

#include <array>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioOutput.h"

namespace reaper {
namespace {

// About 70 ms queued: enough to ride over a slow frame, short enough that
// a tap's click is heard with the tap.
constexpr Uint32 kAheadFrames = 3072;
constexpr std::size_t kChunkFrames = 1024;

class SdlAudioOutput final : public AudioOutput {
 public:
  ~SdlAudioOutput() override {
    if (device_) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    // Set only after success, so the destructor's quit pairs with this start.
    started_ = true;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the frame loop
    SDL_AudioSpec got{};
    // The last 0 allows no format changes: SDL converts if the hardware differs, so Mix can rely
    // on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) {
      error = SDL_GetError();
      return false;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Pump(AudioMixer& mixer) override {
    const Uint32 frameBytes = 2 * sizeof(float);
    // SDL counts bytes, 8 per stereo frame. From empty, three chunks reach 3072 and stop the loop;
    // from 2500 frames, one chunk makes 3524.
    while (SDL_GetQueuedAudioSize(device_) / frameBytes < kAheadFrames) {
      mixer.Mix(chunk_.data(), kChunkFrames);
      // Without this return a failing device would loop forever, as its queue would not grow.
      if (SDL_QueueAudio(device_, chunk_.data(), static_cast<Uint32>(kChunkFrames * frameBytes)) != 0) return;
    }
  }

 private:
  SDL_AudioDeviceID device_ = 0;
  bool started_ = false;
  std::array<float, kChunkFrames * 2> chunk_{};
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSdlAudioOutput() {
  auto out = std::make_unique<SdlAudioOutput>();
  std::string error;
  if (!out->Open(error)) {
    Log::Info("no sound: the audio device cannot be opened (" + error + ")");
    return nullptr;
  }
  return out;
}

}  // namespace reaper

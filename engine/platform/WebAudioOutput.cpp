#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioOutput.h"

namespace reaper {
namespace {

// Buffers of 1024 frames, three queued: about 70 ms ahead, as on the desktop.
constexpr std::size_t kChunkFrames = 1024;
constexpr int kBuffers = 3;

// The browser's sound through emscripten's OpenAL (Web Audio underneath): the
// mixer's frames go out as a queue of 16-bit stereo buffers, refilled once
// per animation frame. A hidden page gets no frames, so its sound runs dry
// and starts again with the frames. Browsers hold sound back until the first
// touch or click; emscripten's OpenAL resumes its Web Audio context then.
class WebAudioOutput final : public AudioOutput {
 public:
  ~WebAudioOutput() override {
    if (source_) {
      alSourceStop(source_);
      alDeleteSources(1, &source_);
    }
    if (buffersMade_) alDeleteBuffers(kBuffers, buffers_.data());
    if (context_) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
  }

  bool Open(std::string& error) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
      error = "the browser has no audio device for OpenAL";
      return false;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
      error = "no OpenAL context (Web Audio is missing)";
      return false;
    }
    alGenSources(1, &source_);
    alGenBuffers(kBuffers, buffers_.data());
    buffersMade_ = alGetError() == AL_NO_ERROR;
    if (!source_ || !buffersMade_) {
      error = "OpenAL gives no source or buffers";
      return false;
    }
    for (ALuint buffer : buffers_) Fill(AudioMixer::Default(), buffer);
    alSourceQueueBuffers(source_, kBuffers, buffers_.data());
    alSourcePlay(source_);
    return true;
  }

  void Pump(AudioMixer& mixer) override {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      Fill(mixer, buffer);
      alSourceQueueBuffers(source_, 1, &buffer);
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry (a slow or hidden page)
  }

 private:
  void Fill(AudioMixer& mixer, ALuint buffer) {
    mixer.Mix(mixed_.data(), kChunkFrames);
    for (std::size_t i = 0; i < mixed_.size(); ++i)
      pcm_[i] = static_cast<std::int16_t>(std::clamp(mixed_[i], -1.0f, 1.0f) * 32767.0f);
    alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)),
                 AudioClip::kSampleRate);
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint source_ = 0;
  bool buffersMade_ = false;
  std::array<ALuint, kBuffers> buffers_{};
  std::array<float, kChunkFrames * 2> mixed_{};
  std::array<std::int16_t, kChunkFrames * 2> pcm_{};
};

}  // namespace

std::unique_ptr<AudioOutput> CreateWebAudioOutput() {
  auto out = std::make_unique<WebAudioOutput>();
  std::string error;
  if (!out->Open(error)) {
    Log::Info("no sound: " + error);
    return nullptr;
  }
  return out;
}

}  // namespace reaper

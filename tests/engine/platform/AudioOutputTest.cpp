#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/AudioOutput.h"

namespace reaper::test {
namespace {

// SDL's dummy driver stands in for a sound card: the output must pull the
// mixer's frames into the device's queue from the frame loop.
TEST(AudioOutput, APumpFeedsTheDeviceFromTheMixer) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto output = CreateSdlAudioOutput();
  ::unsetenv("SDL_AUDIODRIVER");
  ASSERT_NE(output, nullptr) << "SDL's dummy audio driver did not open";
  AudioMixer mixer;
  AudioClip click;
  click.samples.assign(2 * 2000, 0.5f);  // 2000 frames, less than one pump queues
  mixer.Play(&click, 1.0f);
  ASSERT_EQ(mixer.ActiveVoices(), 1);
  output->Pump(mixer);
  EXPECT_EQ(mixer.ActiveVoices(), 0);  // mixed to its end into the queue
  output.reset();
}

}  // namespace
}  // namespace reaper::test

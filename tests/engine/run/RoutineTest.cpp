#include <gtest/gtest.h>

#include <vector>

#include "engine/run/Engine.h"
#include "engine/run/RoutineRunner.h"
#include "engine/run/Time.h"

namespace reaper {
namespace {

Routine Steps(std::vector<long long>& frames, float wait) {
  frames.push_back(Time::FrameCount());
  co_await WaitForSeconds(wait);
  frames.push_back(Time::FrameCount());
  co_await NextFrame();
  frames.push_back(Time::FrameCount());
}

TEST(RoutineTest, WaitsCountFixedFramesAndNeverResumeInTheSameFrame) {
  struct Case {
    float wait;
    long long resumedFrame;  // frame of the second entry when started in frame 1
  };
  // At 1/60 s a frame, 0.5 s is 30 frames later; a zero wait still waits a frame.
  for (const Case& c : {Case{0.5f, 31}, Case{0.0f, 2}, Case{1.0f / 60.0f, 2}, Case{0.1f, 7}}) {
    Engine engine;
    RoutineRunner runner;
    std::vector<long long> frames;
    engine.Step();  // frame 1
    runner.Start(Steps(frames, c.wait));
    for (int i = 0; i < 40; ++i) engine.Step();
    ASSERT_EQ(frames.size(), 3u) << "wait " << c.wait;
    EXPECT_EQ(frames[0], 1) << "wait " << c.wait;
    EXPECT_EQ(frames[1], c.resumedFrame) << "wait " << c.wait;
    EXPECT_EQ(frames[2], c.resumedFrame + 1) << "wait " << c.wait;
    EXPECT_EQ(runner.RunningCount(), 0u);
  }
}

TEST(RoutineTest, StoppedRoutinesDoNotResume) {
  Engine engine;
  RoutineRunner runner;
  std::vector<long long> frames;
  RoutineHandle h = runner.Start(Steps(frames, 0.5f));
  EXPECT_TRUE(runner.IsRunning(h));
  engine.Step();
  runner.Stop(h);
  EXPECT_FALSE(runner.IsRunning(h));
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(frames.size(), 1u);
  runner.Stop(h);  // a second stop is harmless
}

TEST(RoutineTest, UnscaledWaitsIgnoreTimeScale) {
  Engine engine;
  RoutineRunner runner;
  std::vector<int> marks;
  auto scaled = [&]() -> Routine {
    co_await WaitForSeconds(0.5f);
    marks.push_back(1);
  };
  auto unscaled = [&]() -> Routine {
    co_await WaitForSecondsRealtime(0.5f);
    marks.push_back(2);
  };
  Time::SetTimeScale(0.0f);
  runner.Start(scaled());
  runner.Start(unscaled());
  for (int i = 0; i < 40; ++i) engine.Step();
  EXPECT_EQ(marks, std::vector<int>{2});
  Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace reaper

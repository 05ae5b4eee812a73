#include <gtest/gtest.h>

#include <memory>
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

TEST(RoutineTest, ARoutineThatDestroysItsOwnRunnerEndsCleanly) {
  // The runner goes while the routine is on the stack: at its start (inside
  // Start) or after a wait (inside the frame's tick), directly or from a
  // routine it started. A second runner in the same stage still ticks.
  struct Case {
    const char* name;
    bool atStart;
    bool nested;
  };
  for (Case c : {Case{"in Start", true, false}, Case{"after a wait", false, false},
                 Case{"from a routine it started", false, true}}) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto doomed = std::make_unique<RoutineRunner>();
    RoutineRunner other;
    int otherTicks = 0;
    auto counter = [&]() -> Routine {
      for (;;) {
        ++otherTicks;
        co_await NextFrame();
      }
    };
    other.Start(counter());
    int after = 0;
    auto killer = [&]() -> Routine {
      if (!c.atStart) co_await NextFrame();
      doomed.reset();
      ++after;  // the routine itself goes on to its next wait
      co_await NextFrame();
      ++after;
    };
    auto starter = [&]() -> Routine {
      co_await NextFrame();
      doomed->Start(killer());
      co_await NextFrame();
    };
    doomed->Start(c.nested ? starter() : killer());
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(otherTicks, 4);  // its start and three frames: none skipped
  }
}

TEST(RoutineTest, ARoutineThatStopsItselfMayStartOthers) {
  Engine engine;
  RoutineRunner runner;
  std::vector<int> marks;
  RoutineHandle self;
  auto follower = [&]() -> Routine {
    marks.push_back(2);
    co_await NextFrame();
    marks.push_back(3);
  };
  auto first = [&]() -> Routine {
    co_await NextFrame();
    runner.Stop(self);
    runner.Start(follower());
    marks.push_back(1);
    co_await NextFrame();
    marks.push_back(99);  // stopped: never resumed
  };
  self = runner.Start(first());
  for (int i = 0; i < 4; ++i) engine.Step();
  EXPECT_EQ(marks, (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(runner.RunningCount(), 0u);
}

// Stops a routine when it goes out of scope, as a routine's cleanup might.
struct StopOnExit {
  RoutineRunner* runner;
  RoutineHandle* other;
  ~StopOnExit() {
    if (runner && other && *other) runner->Stop(*other);
  }
};

TEST(RoutineTest, ARoutineWhoseCleanupStopsOthersIsSweptSafely) {
  struct Case {
    const char* name;
    int how;  // 0: stopped by handle, 1: finishes by itself, 2: the runner goes
  };
  for (Case c : {Case{"stopped by handle", 0}, Case{"finishes", 1}, Case{"runner destroyed", 2}}) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto runner = std::make_unique<RoutineRunner>();
    std::vector<RoutineHandle> handles(6);
    int ticks = 0;
    auto longOne = [&]() -> Routine {
      for (;;) {
        ++ticks;
        co_await NextFrame();
      }
    };
    // Each cleaner stops the routine after it when it is destroyed, so one
    // stop runs down the whole chain inside the sweep.
    auto cleaner = [&](std::size_t next, bool finish) -> Routine {
      StopOnExit guard{runner.get(), &handles[next]};
      co_await NextFrame();
      if (finish) co_return;
      for (;;) co_await NextFrame();
    };
    for (std::size_t i = 0; i + 1 < handles.size(); ++i)
      handles[i] = runner->Start(cleaner(i + 1, c.how == 1 && i == 0));
    handles.back() = runner->Start(longOne());
    engine.Step();
    if (c.how == 0) runner->Stop(handles[0]);
    if (c.how == 2) {
      runner.reset();
      continue;
    }
    engine.Step();
    engine.Step();
    for (const RoutineHandle& h : handles) EXPECT_FALSE(runner->IsRunning(h));
    EXPECT_EQ(runner->RunningCount(), 0u);
    EXPECT_LE(ticks, 3);
  }
}

}  // namespace
}  // namespace reaper

/*
 * Feeds raw pointer, cancel and zoom events to the static Input state and checks what gameplay
 * code would read after each Engine::Step. Every test follows the same cycle of feed, step, read,
 * because fed events become visible only once a step has started the next frame. Several tests
 * take further steps with nothing fed, to check that one-frame results such as edges, deltas and
 * ended touches go away again. Rows and steps build on the state left by the ones before, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/run/Input.h"

namespace reaper {
namespace {

class InputTest : public ::testing::Test {
 protected:
  Engine engine;  // resets the input state; Step runs Input::BeginFrame
};

// The phase of the touch with that finger this frame, or nothing.
const Touch* Find(int fingerId) {
  // Searches by finger id because an index says only where a touch sits in this frame's list. The
  // tests call this again after each step and do not keep the pointer across frames.
  for (int i = 0; i < Input::TouchCount(); ++i)
    if (Input::GetTouch(i).fingerId == fingerId) return &Input::GetTouch(i);
  return nullptr;
}

TEST_F(InputTest, PhasesOverFrames) {
  struct Frame {
    std::function<void()> feed;
    // When false there is no touch to inspect, so the phase in that row is never compared.
    bool present;
    TouchPhase phase;
    bool down, held, up;
  };
  // One press from start to finish: each row is one frame and continues from the touch state of
  // the row before.
  const Frame frames[] = {
      {[] {
         Input::FeedPointerDown(0, {100, 100});
       },
       true, TouchPhase::Began, true, true, false},
      {[] {}, true, TouchPhase::Stationary, false, true, false},
      {[] {
         Input::FeedPointerMove(0, {120, 90});
       },
       true, TouchPhase::Moved, false, true, false},
      {[] {
         // Same position as the frame before: the phase follows the change in position, not the
         // arrival of a move event.
         Input::FeedPointerMove(0, {120, 90});
       },
       true, TouchPhase::Stationary, false, true, false},
      {[] {
         // The release also moves 5 px, from x 120 to 125, yet the frame reports Ended and not
         // Moved.
         Input::FeedPointerUp(0, {125, 90});
       },
       true, TouchPhase::Ended, false, false, true},
      {[] {}, false, TouchPhase::Began, false, false, false},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    f.feed();
    engine.Step();
    const Touch* t = Find(0);
    // Has to be an ASSERT: a wrong presence makes the following rows meaningless.
    ASSERT_EQ(t != nullptr, f.present);
    if (t) {
      EXPECT_EQ(t->phase, f.phase);
    }
    EXPECT_EQ(Input::PointerDown(), f.down);
    EXPECT_EQ(Input::PointerHeld(), f.held);
    EXPECT_EQ(Input::PointerUp(), f.up);
  }
}

TEST_F(InputTest, MoveReportsDeltaAndPosition) {
  Input::FeedPointerDown(0, {10, 20});
  engine.Step();
  EXPECT_EQ(Find(0)->deltaPosition, (Vec2{0, 0}));
  Input::FeedPointerMove(0, {15, 22});
  // Two moves in one frame merge. The delta runs from the position of the last frame, (30,25) -
  // (10,20) = (20,5), not from the event before, which would give (15,3).
  Input::FeedPointerMove(0, {30, 25});
  engine.Step();
  EXPECT_EQ(Find(0)->deltaPosition, (Vec2{20, 5}));
  EXPECT_EQ(Input::PointerPosition(), (Vec2{30, 25}));
}

TEST_F(InputTest, QuickPressBetweenFramesShowsBothEdges) {
  Input::FeedPointerDown(0, {50, 50});
  Input::FeedPointerUp(0, {50, 50});
  // Both events arrive before this step, but a touch has one phase per frame, so the release is
  // held back a frame. Otherwise code that polls once a frame would miss the press.
  engine.Step();
  ASSERT_NE(Find(0), nullptr);
  EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_FALSE(Input::PointerUp());
  engine.Step();
  ASSERT_NE(Find(0), nullptr);
  EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::PointerUp());
  engine.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, CancelEndsHeldTouchesAsCanceledWithoutARelease) {
  Input::FeedPointerDown(0, {10, 10});
  Input::FeedPointerDown(1, {200, 10});
  engine.Step();
  Input::FeedCancelAll();
  engine.Step();
  // Canceled touches stay listed for one frame, so that their owners can see the phase and let go.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Find(0)->phase, TouchPhase::Canceled);
  EXPECT_EQ(Find(1)->phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::PointerCanceled());
  // A cancel must not look like a release, or an interrupted press would count as a tap.
  EXPECT_FALSE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  engine.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::PointerCanceled());
  // A late release from the backend after the cancel changes nothing.
  Input::FeedPointerUp(0, {10, 10});
  engine.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::PointerUp());
}

TEST_F(InputTest, PressCanceledBeforeAnyFrameSawItIsDropped) {
  Input::FeedPointerDown(0, {10, 10});
  Input::FeedCancelAll();
  // The press was never reported, so nothing is reported as canceled either; a Canceled touch
  // without an earlier Began would confuse readers.
  engine.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_FALSE(Input::PointerCanceled());
}

TEST_F(InputTest, PinchReportsTheChangeInFingerDistance) {
  Input::FeedPointerDown(0, {100, 500});
  Input::FeedPointerDown(1, {400, 500});  // 300 px apart
  engine.Step();
  EXPECT_FLOAT_EQ(Input::ZoomDelta(), 0.0f);  // both began: no zoom yet
  Input::FeedPointerMove(1, {350, 500});      // 250 px
  engine.Step();
  // The distance went from 300 to 250 px; a change of -50 px gives -0.5, so 100 px make one zoom
  // unit here.
  EXPECT_NEAR(Input::ZoomDelta(), -0.5f, 1e-5f);  // closer: zoom out
  Input::FeedPointerMove(0, {150, 500});          // both fingers move: 150 px
  Input::FeedPointerMove(1, {300, 500});
  engine.Step();
  // Both moves count as one change of distance, 250 to 150 px, whatever order they were fed in.
  EXPECT_NEAR(Input::ZoomDelta(), -1.0f, 1e-5f);
  engine.Step();
  EXPECT_FLOAT_EQ(Input::ZoomDelta(), 0.0f);  // holding still
  Input::FeedPointerMove(1, {450, 500});      // 300 px: spreading zooms in
  engine.Step();
  EXPECT_NEAR(Input::ZoomDelta(), 1.5f, 1e-5f);
  // Lifting at x 600 would widen the gap from 300 to 450 px and give 1.5 if it counted.
  Input::FeedPointerUp(1, {600, 500});  // the lifting frame does not zoom
  engine.Step();
  EXPECT_FLOAT_EQ(Input::ZoomDelta(), 0.0f);
}

TEST_F(InputTest, WheelAddsUpUntilTheNextFrame) {
  Input::FeedZoom(1.0f);
  Input::FeedZoom(2.0f);
  engine.Step();
  EXPECT_FLOAT_EQ(Input::ZoomDelta(), 3.0f);
  engine.Step();
  EXPECT_FLOAT_EQ(Input::ZoomDelta(), 0.0f);
}

TEST_F(InputTest, UiFlagLastsFromPressToIdle) {
  Input::FeedPointerDown(0, {10, 10});
  engine.Step();
  // Set after the step that reported the press, as UI code would do on seeing it.
  Input::SetPointerOverUi(true);
  Input::FeedPointerUp(0, {10, 10});
  engine.Step();
  EXPECT_TRUE(Input::IsPointerOverUi());  // still set on the release frame
  // The first frame without a touch clears the flag, so the next press starts fresh.
  engine.Step();
  EXPECT_FALSE(Input::IsPointerOverUi());
}

TEST_F(InputTest, FingerIdsOutOfRangeAreIgnored) {
  Input::FeedPointerDown(-1, {1, 1});
  // Valid ids run from 0 to kMaxTouches - 1; these two are the nearest values outside.
  Input::FeedPointerDown(Input::kMaxTouches, {1, 1});
  engine.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace reaper

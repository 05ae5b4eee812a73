/*
 * Runs tweens on a live engine in whole fixed frames and checks the transforms, handles and
 * callbacks they leave behind. Most cases share a fixture with an engine and a manager: they start
 * tweens, step the engine and compare. With a manager running, starting a tween changes nothing by
 * itself; values move when the engine steps or a kill completes the tween, so expected numbers
 * follow from the frames run. The last three cases build their own engine, as they deal with a
 * destroyed manager, no manager, or the static facade.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/LogCapture.h"

namespace reaper {
namespace {

struct EaseRow {
  Ease ease;
  float t;
  float expected;
};

TEST(EasingTest, EndpointsAndKnownPoints) {
  // Values follow from the curves: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InBack dips
  // below zero early, so its value at 0.5 is negative. The last two rows pass t outside 0..1 and
  // expect the nearest end, 0 and 1.
  const EaseRow rows[] = {
      {Ease::Linear, 0.5f, 0.5f},           {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.5f, 0.5f},       {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InSine, 0.5f, 0.2928932f},     {Ease::OutSine, 0.5f, 0.7071068f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutBack, 0.5f, 0.5f},     {Ease::OutQuad, -1.0f, 0.0f},
      {Ease::OutQuad, 2.0f, 1.0f},
  };
  for (const EaseRow& r : rows)
    EXPECT_NEAR(Easing::Evaluate(r.ease, r.t), r.expected, 1e-5f) << Easing::Name(r.ease) << " at " << r.t;

  // Walks the enum by number, so Linear must stay first, InOutSine last and the values between
  // them contiguous; an ease added after InOutSine would go unchecked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutSine); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-6f) << Easing::Name(ease);
    EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-6f) << Easing::Name(ease);
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(Easing::Parse(Easing::Name(ease), parsed));
    EXPECT_EQ(parsed, ease);
  }
  Ease untouched = Ease::InBack;
  EXPECT_FALSE(Easing::Parse("Bouncy", untouched));
  EXPECT_EQ(untouched, Ease::InBack);
}

class TweenTest : public ::testing::Test {
 protected:
  // The added 0.5 rounds to the nearest frame: a float quotient such as 0.1 / (1/60) may land just
  // under 6, and plain truncation would then lose a frame.
  void StepSeconds(float seconds) {
    const int frames = static_cast<int>(seconds / Engine::kFixedStep + 0.5f);
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  Transform& NewTransform(const char* name = "t") { return GameObject::Create(name)->GetTransform(); }

  // Declared before the manager, which is given its address: members are destroyed in reverse
  // order, so the engine outlives the manager.
  Engine engine;
  TweenManager tweens{&engine};
};

TEST_F(TweenTest, MoveFollowsEaseAndLandsExactlyOnTheEnd) {
  Transform& linear = NewTransform("linear");
  Transform& eased = NewTransform("eased");
  int done = 0;
  Tween a = tweens.LocalMove(linear, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  tweens.LocalMove(eased, {10, 0, 0}, 1.0f);  // the default ease
  StepSeconds(0.5f);
  EXPECT_NEAR(linear.LocalPosition().x, 5.0f, 0.01f);
  // The default ease gives 0.75 at half time, the OutQuad value, so 10 units become 7.5 where
  // Linear gives 5.
  EXPECT_NEAR(eased.LocalPosition().x, 7.5f, 0.01f);
  EXPECT_TRUE(a.IsPlaying());
  StepSeconds(0.5f);
  EXPECT_EQ(linear.LocalPosition(), (Vec3{10, 0, 0}));
  EXPECT_EQ(eased.LocalPosition(), (Vec3{10, 0, 0}));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(a.IsActive());
  StepSeconds(0.5f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, WorldMoveUnderAMovedParent) {
  Transform& parent = NewTransform("parent");
  parent.SetLocalPosition({100, 0, 0});
  GameObject* child = GameObject::Create("child", &parent);
  // The target is in world space while the parent stands at x = 100, so reaching world x = 0
  // leaves the child at local x = -100.
  tweens.Move(child->GetTransform(), {0, 5, 0}, 0.2f);
  StepSeconds(0.2f);
  EXPECT_NEAR(child->GetTransform().Position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, -100.0f, 1e-3f);
}

TEST_F(TweenTest, CompletionsRunInTimeOrderAndNewTweensStartNextFrame) {
  std::vector<std::string> order;
  Transform& t = NewTransform();
  float late = -1.0f;
  // Created first but longest, so its completion must come last: end time decides the order, and
  // creation order settles the tie between the two 0.2 s tweens.
  tweens.Value(&t, 0, 1, 0.5f, nullptr).OnComplete([&] { order.push_back("half"); });
  tweens.Value(&t, 0, 1, 0.2f, nullptr).OnComplete([&] {
    order.push_back("short");
    // Started from inside a completion: it must not also be stepped in this tick.
    tweens.Value(&t, 0, 1, 10 * Engine::kFixedStep, [&](float v) { late = v; }).SetEase(Ease::Linear);
  });
  tweens.Value(&t, 0, 1, 0.2f, nullptr).OnComplete([&] { order.push_back("short2"); });
  StepSeconds(0.2f);
  EXPECT_EQ(order, (std::vector<std::string>{"short", "short2"}));
  EXPECT_EQ(late, -1.0f);
  engine.Step();
  EXPECT_NEAR(late, 0.1f, 1e-4f);
  StepSeconds(0.3f);
  EXPECT_EQ(order, (std::vector<std::string>{"short", "short2", "half"}));
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  int doneA = 0, doneB = 0;
  Tween ta = tweens.Scale(a, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++doneA; });
  Tween tb = tweens.Scale(b, 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++doneB; });
  StepSeconds(0.5f);
  // A plain kill freezes the scale where it is, 1 + (2 - 1) * 0.5 = 1.5, and skips the callback;
  // passing true jumps to the end value and runs it at once, without another step.
  ta.Kill();
  tb.Kill(true);
  EXPECT_NEAR(a.LocalScale().x, 1.5f, 0.01f);
  EXPECT_EQ(b.LocalScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(doneB, 1);
  StepSeconds(1.0f);
  EXPECT_NEAR(a.LocalScale().x, 1.5f, 0.01f);
  EXPECT_EQ(doneA, 0);
  tb.Kill(true);  // already ended: nothing runs again
  EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, ACompletionCallbackOfAKillMayStartAndKillTweens) {
  // A freed slot after the victim's is where the callback's new tween lands;
  // a kill that walked on would take the new tween with it.
  struct Case {
    const char* name;
    bool all;  // KillAll(true) instead of Kill(target, true)
  };
  for (Case c : {Case{"kill by target", false}, Case{"kill all", true}}) {
    SCOPED_TRACE(c.name);
    tweens.KillAll();
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    // Both handles exist before the callback that captures them by reference. sibling is assigned
    // after that callback is registered, which works because the callback first runs in the kill
    // below.
    Tween second;
    Tween sibling;
    tweens.Scale(a, 2.0f, 1.0f).OnComplete([&] {
      sibling.Kill();  // a victim the walk has not reached yet
      second = tweens.LocalMove(a, {5, 0, 0}, 1.0f);
    });
    sibling = tweens.Scale(a, 3.0f, 1.0f);
    tweens.Scale(b, 2.0f, 1.0f).Kill();  // leaves a free slot behind the victims
    if (c.all) {
      tweens.KillAll(true);
    } else {
      // Two tweens target a when the kill begins, but the first one's callback kills the sibling,
      // so the count is 1. The new move, also on a, is neither counted nor killed.
      EXPECT_EQ(tweens.Kill(&a, true), 1);  // the sibling went inside the callback
    }
    EXPECT_TRUE(second.IsActive());
    EXPECT_FALSE(sibling.IsActive());
    StepSeconds(1.0f);
    EXPECT_NEAR(a.LocalPosition().x, 5.0f, 1e-4f);
  }
}

TEST_F(TweenTest, AnObjectDestroyedThisFrameGetsNoTween) {
  GameObject* go = GameObject::Create("gone");
  engine.GetScene().DestroyImmediate(*go);
  // A destroyed target yields an inactive handle; chaining SetEase covers a call made through such
  // a handle.
  Tween t = tweens.LocalMove(go->GetTransform(), {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
  tweens.Path(go->GetTransform(), {{1, 0, 0}}, 0.5f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  StepSeconds(1.0f);  // the object is freed at the end of the first frame
}

TEST_F(TweenTest, KillCompletingADelayedTweenStillReachesTheEnd) {
  struct Row {
    const char* kind;
    std::function<Tween(Transform&)> start;
    std::function<void(const Transform&)> atEnd;
  };
  const Row rows[] = {
      {"move",
       [&](Transform& t) {
         return tweens.LocalMove(t, {4, 4, 4}, 1.0f);
       },
       [](const Transform& t) {
         EXPECT_EQ(t.LocalPosition(), (Vec3{4, 4, 4}));
       }},
      {"look at",
       [&](Transform& t) {
         return tweens.LookAt(t, {-4, 1, 1}, 1.0f);
       },
       [](const Transform& t) {
         EXPECT_NEAR(t.Forward().x, -1.0f, 1e-4f);
         EXPECT_NEAR(t.Position().x, 1.0f, 1e-6f);
       }},
      {"path",
       [&](Transform& t) {
         return tweens.Path(t, {{1, 5, 1}, {7, 5, 1}}, 1.0f);
       },
       [](const Transform& t) {
         EXPECT_EQ(t.Position(), (Vec3{7, 5, 1}));
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    Transform& t = NewTransform(r.kind);
    t.SetLocalPosition({1, 1, 1});
    bool done = false;
    // The 5 s wait far exceeds the single step below, so the tween is active but not playing and
    // has moved nothing when it is killed. Completing it must still produce the end state.
    Tween tw = r.start(t).SetDelay(5.0f).OnComplete([&] { done = true; });
    engine.Step();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Kill(true);
    r.atEnd(t);
    EXPECT_TRUE(done);
  }
}

// A wait that runs out part-way through a frame hands the rest of that frame
// to the tween, so a delayed move is not a frame behind.
TEST_F(TweenTest, ADelayEndingInsideAFrameSpendsTheRestOfIt) {
  struct Row {
    float delay;
    int frames;
    float x;  // 60 units a second after the wait
  };
  // With 1/60 s frames, a 0.01 s wait leaves 0.00667 s of the first frame, so x = 0.4, and 2.4
  // after three frames. In the last row the wait ends a quarter of the way into frame 31, leaving
  // 0.0125 s and x = 0.75.
  const Row rows[] = {{0.01f, 1, 60.0f * (1.0f / 60.0f - 0.01f)},
                      {0.01f, 3, 60.0f * (3.0f / 60.0f - 0.01f)},
                      {0.5f + 0.25f / 60.0f, 31, 60.0f * (31.0f / 60.0f - 0.5f - 0.25f / 60.0f)}};
  for (const Row& r : rows) {
    SCOPED_TRACE("delay " + std::to_string(r.delay) + ", frames " + std::to_string(r.frames));
    Transform& t = NewTransform();
    tweens.LocalMove(t, {60, 0, 0}, 1.0f).SetDelay(r.delay).SetEase(Ease::Linear);
    for (int i = 0; i < r.frames; ++i) engine.Step();
    EXPECT_NEAR(t.LocalPosition().x, r.x, 1e-3f);
  }
}

// The finished tween's slot is free before its callback runs: a tween started
// there takes the slot and must run its whole course, not be released with
// the one that finished.
TEST_F(TweenTest, ATweenStartedByACompletionInTheFreedSlotRunsItsCourse) {
  Transform& t = NewTransform();
  Tween next;
  int firstDone = 0, nextDone = 0;
  tweens.Value(&t, 0, 1, 0.1f, nullptr).OnComplete([&] {
    ++firstDone;
    next = tweens.LocalMove(t, {6, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++nextDone; });
  });
  StepSeconds(0.1f);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(tweens.PoolSize(), 1u);  // the freed slot was reused
  EXPECT_TRUE(next.IsActive());
  // The move was started inside the completion, so its first step belongs to the next frame.
  EXPECT_EQ(t.LocalPosition(), Vec3::Zero());
  StepSeconds(0.25f);
  EXPECT_NEAR(t.LocalPosition().x, 3.0f, 1e-3f);
  StepSeconds(0.25f);
  EXPECT_EQ(t.LocalPosition(), (Vec3{6, 0, 0}));
  EXPECT_EQ(nextDone, 1);
  EXPECT_EQ(firstDone, 1);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsRunning) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  int completed = 0;
  tweens.LocalMove(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  tweens.Scale(a, 3.0f, 1.0f).OnComplete([&] { ++completed; });
  Tween onB = tweens.LocalMove(b, {1, 0, 0}, 1.0f);
  // Returns how many tweens it ended, here the move and the scale. No frame has run yet, so a
  // stays at its start.
  EXPECT_EQ(tweens.Kill(&a), 2);
  EXPECT_TRUE(onB.IsActive());
  StepSeconds(1.0f);
  EXPECT_EQ(a.LocalPosition(), Vec3::Zero());
  EXPECT_EQ(b.LocalPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens.Kill(&a, true), 0);
}

TEST_F(TweenTest, ScaledTimeStopsAtZeroTimeScaleUnscaledGoesOn) {
  Transform& scaled = NewTransform("scaled");
  Transform& unscaled = NewTransform("unscaled");
  bool unscaledDone = false;
  tweens.LocalMove(scaled, {1, 0, 0}, 0.5f);
  tweens.LocalMove(unscaled, {1, 0, 0}, 0.5f).SetUnscaled().OnComplete([&] { unscaledDone = true; });
  // The engine still steps at scale 0, but scaled tweens get no time from it. Later, at scale 2,
  // 0.25 s of frames counts as the full 0.5 s of the held move.
  Time::SetTimeScale(0.0f);
  StepSeconds(1.0f);
  EXPECT_EQ(scaled.LocalPosition(), Vec3::Zero());
  EXPECT_TRUE(unscaledDone);
  EXPECT_EQ(unscaled.LocalPosition(), (Vec3{1, 0, 0}));
  Time::SetTimeScale(2.0f);
  StepSeconds(0.25f);
  EXPECT_EQ(scaled.LocalPosition(), (Vec3{1, 0, 0}));
  // The scale is set through a static call, not on the fixture, so the test puts it back itself. A
  // failed EXPECT does not leave the test early, so this line is still reached.
  Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
  Transform& t = NewTransform();
  Tween tw = tweens.LocalMove(t, {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  EXPECT_EQ(t.LocalPosition(), Vec3::Zero());
  t.SetLocalPosition({8, 0, 0});  // moved during the wait: the tween starts from here
  StepSeconds(0.25f);
  EXPECT_TRUE(tw.IsPlaying());
  StepSeconds(0.25f);
  // Halfway from 8 to 10 is 9; a start value taken when the tween was created would give 5.
  EXPECT_NEAR(t.LocalPosition().x, 9.0f, 0.05f);
  StepSeconds(0.25f);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, StaleHandleCannotTouchTheTweenThatReusedItsSlot) {
  Transform& t = NewTransform();
  Tween first = tweens.Value(&t, 0, 1, 0.0f, nullptr);
  engine.Step();
  EXPECT_FALSE(first.IsActive());
  Tween second = tweens.LocalMove(t, {1, 0, 0}, 1.0f);
  EXPECT_EQ(tweens.PoolSize(), 1u);  // the slot was reused
  // Calls through the old handle must be ignored although its slot is in use again. Had the 3 s
  // delay reached the new tween, the move could not have arrived after 1 s.
  first.Kill(true);
  first.SetDelay(3.0f).SetEase(Ease::InBack);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(t.LocalPosition(), Vec3::Zero());
  StepSeconds(1.0f);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, DestroyedTargetIsNeverTouched) {
  GameObject* go = GameObject::Create("doomed");
  bool done = false;
  tweens.LocalMove(go->GetTransform(), {1, 0, 0}, 1.0f).OnComplete([&] { done = true; });
  tweens.Scale(go->GetTransform(), 2.0f, 1.0f);
  engine.Step();
  // The object lives until the end of the next step; its tweens must go with it, without running
  // the completion.
  engine.GetScene().Destroy(*go);
  engine.Step();  // destroyed at the end of this frame
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  StepSeconds(1.0f);  // under AddressSanitizer a write to the freed object would fail here
  EXPECT_FALSE(done);
}

TEST_F(TweenTest, SteadyUseReusesPooledSlots) {
  Transform& t = NewTransform();
  for (int round = 0; round < 5; ++round) {
    // Eight tweens run at once for 0.1 s and each round steps 0.2 s, so they are released before
    // the next round. Forty tweens in total must fit in 8 slots.
    for (int i = 0; i < 8; ++i) tweens.LocalMove(t, {1, 0, 0}, 0.1f);
    StepSeconds(0.2f);
  }
  EXPECT_EQ(tweens.PoolSize(), 8u);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, PathPassesThroughItsPoints) {
  Transform& t = NewTransform();
  // The path begins at the transform's current position, the origin, which gives two legs of 10
  // units with the first point at half the length.
  Tween tw = tweens.Path(t, {{10, 0, 0}, {10, 10, 0}}, 1.0f).SetEase(Ease::Linear);
  StepSeconds(0.25f);
  EXPECT_NEAR(t.Position().x, 5.0f, 0.5f);  // on the way to the first point
  StepSeconds(0.25f);
  EXPECT_NEAR(t.Position().x, 10.0f, 0.05f);  // half the length: at the corner
  EXPECT_NEAR(t.Position().y, 0.0f, 0.05f);
  StepSeconds(0.5f);
  EXPECT_EQ(t.Position(), (Vec3{10, 10, 0}));
  EXPECT_FALSE(tw.IsActive());

  // Evenly spaced points on a line: between its points the curve stays on
  // the line and keeps an even pace, inside a segment as at its middle.
  Transform& straight = NewTransform("straight");
  // From 0 to 30 in 1 s is 30 units a second, hence 12, 15 and 18: the middle of the leg from 10
  // to 20 and a point on either side.
  tweens.Path(straight, {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 1.0f).SetEase(Ease::Linear);
  const float at[] = {12.0f, 15.0f, 18.0f};  // after 0.4, 0.5 and 0.6 s
  StepSeconds(0.4f);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    if (i > 0) StepSeconds(0.1f);
    EXPECT_NEAR(straight.Position().x, at[i], 1e-3f);
    EXPECT_NEAR(straight.Position().y, 0.0f, 1e-5f);
  }
}

TEST_F(TweenTest, RotateAndLookAt) {
  Transform& spin = NewTransform("spin");
  Transform& look = NewTransform("look");
  tweens.Rotate(spin, Vec3{0, 90, 0}, 0.5f);
  tweens.LookAt(look, {-5, 0, 0}, 0.5f);
  StepSeconds(0.5f);
  EXPECT_NEAR(spin.EulerAngles().y, 90.0f, 0.01f);
  const Vec3 f = look.Forward();
  EXPECT_NEAR(f.x, -1.0f, 1e-4f);
  EXPECT_NEAR(f.z, 0.0f, 1e-4f);
}

TEST_F(TweenTest, FadeReadsItsStartValueWhenItStarts) {
  float alpha = 0.2f;
  // An empty local whose address serves as the tween's target, so that Kill(&group) can find it
  // later.
  struct Group {
  } group;
  // The fade reaches its value through a getter and a setter. Reading the getter at the first tick
  // gives 0.6 to 1.0, so 0.8 at half time; reading it here would start from 0.2 and give 0.6.
  tweens
      .Fade(
          &group, [&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.4f)
      .SetEase(Ease::Linear);
  alpha = 0.6f;  // changed before the first tick: this is where the fade starts
  StepSeconds(0.2f);
  EXPECT_NEAR(alpha, 0.8f, 0.01f);
  EXPECT_EQ(tweens.Kill(&group), 1);
  StepSeconds(0.5f);
  EXPECT_NEAR(alpha, 0.8f, 0.01f);
}

TEST(TweenHandleTest, HandleOfAGoneManagerTouchesNothing) {
  Engine engine;
  Tween old;
  {
    TweenManager first{&engine};
    old = first.Value(nullptr, 0, 1, 1.0f, nullptr);
    EXPECT_TRUE(old.IsActive());
  }
  EXPECT_FALSE(old.IsActive());
  TweenManager second{&engine};
  bool done = false;
  // Same slot and generation as the old handle, in another manager.
  Tween fresh = second.Value(nullptr, 0, 1, 1.0f, nullptr).OnComplete([&] { done = true; });
  // Slot and generation match the new tween, so they cannot tell the two apart; the handle must
  // also be tied to the manager it came from.
  old.Kill(true);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(done);
}

TEST(TweensWithoutManagerTest, ApplyAtOnceAndCompleteAtOnce) {
  Engine engine;
  test::LogCapture log;
  Transform& t = GameObject::Create("t")->GetTransform();
  bool done = false;
  // Without a manager the facade writes the end value during the call and returns an inactive
  // handle. OnComplete on that handle must still run its callback at once, or code that continues
  // from it would stall.
  Tween tw = Tweens::Scale(t, 0.0f, 0.3f).OnComplete([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(t.LocalScale(), Vec3::Zero());
  // The error is said once per run, not per tween; it may already have been said.
  Tweens::LocalMove(t, {1, 2, 3}, 0.3f);
  EXPECT_LE(log.Count("no TweenManager is running"), 1);
  EXPECT_EQ(t.LocalPosition(), (Vec3{1, 2, 3}));
}

TEST(TweensWithoutManagerTest, FacadeUsesTheRunningManager) {
  Engine engine;
  TweenManager tweens{&engine};
  Transform& t = GameObject::Create("t")->GetTransform();
  Tween tw = Tweens::Scale(t, 0.0f, 0.3f);
  EXPECT_TRUE(tw.IsActive());
  // No frame has run yet, so the scale is untouched; the 18 steps of 1/60 s below make up the 0.3
  // s.
  EXPECT_EQ(t.LocalScale(), Vec3::One());
  for (int i = 0; i < 18; ++i) engine.Step();
  EXPECT_EQ(t.LocalScale(), Vec3::Zero());
}

}  // namespace
}  // namespace reaper

/*
 * Checks the rules that people, reapers, ghosts and graves follow, one rule or a few to a test,
 * nearly all in a freshly built ActorWorld. A test releases people by message, steps the game with
 * RunUntil until the wanted state shows, then reads the managers' lists. QueueWatch records the
 * messages that send ghosts to graves, and LogCapture is used where a rule ends in a logged
 * fallback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "game/actors/DeathMgr.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/NavProgressWatch.h"
#include "game/actors/PeopleMgr.h"
#include "game/actors/PeopleProxy.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "game/model/GuideMgr.h"
#include "support/LogCapture.h"
#include "tests/game/actors/ActorWorld.h"

namespace reaper::test {
namespace {

// Every AddGraveWait with the frame it came in, and every AddOffsetCount.
struct QueueWatch {
  QueueWatch() {
    Send::RegisterMsg(SendType::AddGraveWait, this, &QueueWatch::OnWait);
    Send::RegisterMsg(SendType::AddOffsetCount, this, &QueueWatch::OnOffset);
  }
  ~QueueWatch() {
    Send::UnregisterMsg(SendType::AddGraveWait, this, &QueueWatch::OnWait);
    Send::UnregisterMsg(SendType::AddOffsetCount, this, &QueueWatch::OnOffset);
  }
  // Both vectors grow together, so frames[i] is the frame in which the ghost of graves[i] was
  // announced.
  void OnWait(MsgArgs a) {
    graves.push_back(a[0].AsInt());
    frames.push_back(Time::FrameCount());
  }
  void OnOffset(MsgArgs a) { offsets.push_back(a[0].AsInt()); }
  std::vector<int> graves;
  std::vector<long long> frames;
  std::vector<int> offsets;
};

void Release(ActorWorld& w, int n) {
  for (int i = 0; i < n; ++i)
    Send::SendMsg(SendType::CreatePeople, {MsgValue(w.createPoint), MsgValue(w.outPoint), MsgValue(false)});
}

// Steps until `done` holds, at most `seconds` of game time.
bool RunUntil(ActorWorld& w, double seconds, const std::function<bool()>& done) {
  // The condition is tested before each step and once more after the last: 10 s means at most 600
  // steps and 601 tests. No step follows a success, so the state that met the condition is still
  // there when the caller looks at it. A fraction of a step is cut off.
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    if (done()) return true;
    w.Game().Step();
  }
  return done();
}

// Looks the index up afresh on each call and without a bounds check, so the list must hold more
// than i people. Once someone has left the list, the same index can mean another person; tests
// that go on past a kill keep the pointer instead.
PeopleProxy* Person(int i) { return PeopleMgr::Instance().PeopleList()[static_cast<std::size_t>(i)]; }
DeathProxy* Reaper(int i = 0) { return DeathMgr::Instance().DeathList()[static_cast<std::size_t>(i)]; }

TEST(ActorRules, ReapersStandInARowAndAFullReaperSubmitsItsWholeFileAtOnce) {
  {
    // The inner scope ends this world before the next is built, since both fill the same manager
    // singletons.
    ActorWorld w(ActorSetup{.hire = 5});
    ASSERT_EQ(DeathMgr::Instance().DeathList().size(), 5u);
    // Places alternate to the right and left of the middle, 1.5 apart: the reaper at index 3 is
    // the second on the right, at 3.0.
    const float xs[] = {0.0f, 1.5f, -1.5f, 3.0f, -3.0f};
    for (int i = 0; i < 5; ++i) {
      EXPECT_FLOAT_EQ(Reaper(i)->GetTransform().Position().x, xs[i]);
      EXPECT_FLOAT_EQ(Reaper(i)->GetTransform().Position().z, 8.5f);
    }
  }
  ActorWorld w(ActorSetup{.capacityLevel = 2});
  // Capacity is one more than the level: level 2 carries three.
  EXPECT_EQ(Reaper()->MaxCount(), 3);
  QueueWatch queue;
  Release(w, 3);
  ASSERT_TRUE(RunUntil(w, 60, [&] { return queue.graves.size() >= 3; }));
  // Messages are recorded in the order they come, so an equal first and third frame puts the
  // second in that frame too.
  EXPECT_EQ(queue.frames[0], queue.frames[2]) << "a reaper of capacity 3 hands over its three ghosts together";
  EXPECT_TRUE(Reaper()->IsFirstKill()) << "a delivery starts a new trip";
}

TEST(ActorRules, AStrayGhostIsTakenBeforeAPersonAndATapFollowsTheTutorial) {
  ActorWorld w;
  Release(w, 2);
  // Both have to be walking about: one is to be hunted and the other tapped, and neither may still
  // be on the way out of the door.
  ASSERT_TRUE(RunUntil(w, 10, [&] {
    return Person(0)->State() == PeopleState::MoveAround && Person(1)->State() == PeopleState::MoveAround;
  }));
  ASSERT_EQ(Reaper()->State(), DeathState::MoveToKill);
  PeopleProxy* chased = PeopleMgr::Instance().PeopleList()[0];
  PeopleProxy* other = PeopleMgr::Instance().PeopleList()[1];
  ASSERT_EQ(Reaper()->NavTarget(), &chased->GetTransform());

  // Tapped while the tutorial waits for another step: nothing happens.
  GuideMgr::Instance().SetIsGuide(true);
  // The tap is first tried at the wrong step, so that the kill further down can only come from the
  // step having changed.
  GuideMgr::Instance().SetCurGuideType(GuideType::LookAtGround);
  other->ClickKill();
  EXPECT_EQ(other->State(), PeopleState::MoveAround);
  // At the step that asks for it, the tap kills and moves the tutorial on.
  GuideMgr::Instance().SetCurGuideType(GuideType::ClickPeople);
  other->ClickKill();
  EXPECT_NE(GuideMgr::Instance().CurGuideType(), GuideType::ClickPeople);
  GuideMgr::Instance().SetIsGuide(false);
  ASSERT_EQ(other->State(), PeopleState::Dead);
  // A tap made this kill, not a reaper, so there is nobody for the coming ghost to follow. That is
  // what makes it a stray.
  EXPECT_EQ(other->FollowTarget(), nullptr);
  ASSERT_TRUE(RunUntil(w, 6, [&] { return !PeopleMgr::Instance().GhostList().empty(); }));
  GhostProxy* stray = PeopleMgr::Instance().GhostList()[0];
  EXPECT_EQ(stray->state, GhostState::MoveAround);
  // The ghost's NewGhost turns the hunting reaper round.
  EXPECT_EQ(Reaper()->State(), DeathState::MoveToTakeGhost);
  EXPECT_EQ(Reaper()->NavTarget(), &stray->GetTransform());
  EXPECT_TRUE(stray->isTarget);
  EXPECT_FALSE(chased->isTarget) << "the person it left is free again";

  ASSERT_TRUE(RunUntil(w, 20, [&] { return !Reaper()->FollowList().empty(); }));
  EXPECT_EQ(Reaper()->FollowList()[0], stray) << "the stray ghost was collected first";
  // The first chase was dropped rather than finished on the way to the ghost.
  EXPECT_NE(chased->State(), PeopleState::Dead);
}

TEST(ActorRules, TheNextGhostGoesToTheGraveWithTheShorterQueue) {
  ActorWorld w(ActorSetup{.unlockedGraves = 2});
  // Two ghosts already on their way to grave 0.
  Send::SendMsg(SendType::AddOffsetCount, {MsgValue(0), MsgValue(2)});
  // Registered only after the message above, which would otherwise be recorded too and make the
  // offsets {0, 1} instead of {1}.
  QueueWatch queue;
  Release(w, 1);
  ASSERT_TRUE(RunUntil(w, 30, [&] { return !queue.graves.empty(); }));
  // Grave 0 already counts two and grave 1 none, so the new ghost has to pick grave 1.
  EXPECT_EQ(queue.graves[0], 1);
  EXPECT_EQ(queue.offsets, std::vector<int>{1}) << "the ghost is counted on its way before it joins";
  EXPECT_EQ(w.Grave(1).GetWaitCount(), 1);
}

TEST(ActorRules, AGraveQueueStandsFromItsWaitPointBackOneFollowDistanceAPlace) {
  // A reaper of capacity 3 hands three ghosts to grave 0 at once.
  ActorWorld w(ActorSetup{.capacityLevel = 2});
  Release(w, 3);
  const Vec3 wait = w.spots[0].wait->Position();
  auto at = [](const GhostProxy* g, GhostState s) { return g->state == s; };
  // Finds the first listed ghost that is bound for grave 0 and in the given state, or null. The
  // calls that use the result directly come right after a RunUntil that has just seen such a
  // ghost, with no step between.
  auto ghostIn = [&](GhostState s) -> GhostProxy* {
    for (GhostProxy* g : PeopleMgr::Instance().GhostList())
      if (g->TargetGrave() == &w.spots[0] && at(g, s)) return g;
    return nullptr;
  };
  // The head counts down where it stands: on the wait point itself.
  ASSERT_TRUE(RunUntil(w, 60, [&] { return ghostIn(GhostState::EnterCount) != nullptr; }));
  const GhostProxy* head = ghostIn(GhostState::EnterCount);
  EXPECT_LE(Vec3::Distance(head->GetTransform().Position(), wait), GhostProxy::kStopDis)
      << "the head of the queue stands at its wait point";
  // The one behind it stands one follow distance further back.
  ASSERT_TRUE(RunUntil(w, 30, [&] { return ghostIn(GhostState::WaitLine) != nullptr; }));
  // If the head had gone in meanwhile, the queue would have moved up and the place worked out
  // below would no longer be the right one.
  ASSERT_EQ(ghostIn(GhostState::EnterCount), head) << "the head is still counting";
  // The queue runs towards -z: the head stands at wait.z, the next one kFollowDis less.
  const Vec3 second = wait - Vec3{0.0f, 0.0f, GhostProxy::kFollowDis};
  const GhostProxy* next = ghostIn(GhostState::WaitLine);
  EXPECT_LE(Vec3::Distance(next->GetTransform().Position(), second), GhostProxy::kStopDis);
  // Once the head goes in, the queue moves up: the next one counts on the wait point.
  ASSERT_TRUE(RunUntil(w, 60, [&] {
    // From here on head is only compared and not read through, as that ghost may no longer exist
    // once it has entered the grave.
    const GhostProxy* counting = ghostIn(GhostState::EnterCount);
    return counting && counting != head;
  }));
  EXPECT_LE(Vec3::Distance(ghostIn(GhostState::EnterCount)->GetTransform().Position(), wait), GhostProxy::kStopDis)
      << "the new head of the queue stands at its wait point";
}

TEST(ActorRules, WithNoGraveOpenTheGhostsWaitAndQueueOnceOneOpens) {
  ActorWorld w(ActorSetup{.unlockedGraves = 0});
  QueueWatch queue;
  LogCapture log;
  Release(w, 1);
  ASSERT_TRUE(RunUntil(w, 30, [&] {
    return !PeopleMgr::Instance().GhostList().empty() && PeopleMgr::Instance().GhostList()[0]->WaitingForGrave();
  }));
  GhostProxy* ghost = PeopleMgr::Instance().GhostList()[0];
  // Three more seconds show that the ghost keeps waiting, not merely that its message is late.
  w.Game().RunSeconds(3);
  EXPECT_TRUE(queue.graves.empty()) << "no message names a grave that does not exist";
  EXPECT_TRUE(queue.offsets.empty());
  EXPECT_TRUE(ghost->WaitingForGrave());
  EXPECT_NE(ghost->state, GhostState::Follow) << "a delivered ghost no longer weighs on its reaper";
  EXPECT_TRUE(ghost->isTarget) << "no reaper carries a waiting ghost back";
  EXPECT_TRUE(log.Contains("no unlocked grave"));

  w.Grave(0).SetUnlockState(UnlockState::Unlock);
  ASSERT_TRUE(RunUntil(w, 30, [&] { return PeopleMgr::Instance().GhostList().empty(); }));
  // The whole list is compared, so the ghost must have joined exactly once, for all the time it
  // spent waiting.
  EXPECT_EQ(queue.graves, std::vector<int>{0});
}

TEST(ActorRules, ADeathAnimationWithoutEventsStillEndsTheKill) {
  ActorWorld w;
  LogCapture log;
  Release(w, 1);
  PeopleProxy* victim = Person(0);
  // Its body's clips are gone: the death animation raises nothing.
  victim->GetGameObject().GetComponentInChildren<Animator>()->SetController(AnimatorController::Placeholder("gone"));
  ASSERT_TRUE(RunUntil(w, 20, [&] { return victim->State() == PeopleState::Dead; }));
  // Together with the wait of up to 3 s below, this brackets the fallback: the person must still
  // be listed 3 s after the death is seen and be gone by 6 s.
  w.Game().RunSeconds(3);
  EXPECT_EQ(PeopleMgr::Instance().PeopleList().size(), 1u) << "no ghost before the recycle";
  ASSERT_TRUE(RunUntil(w, 3, [&] { return PeopleMgr::Instance().PeopleList().empty(); }));
  EXPECT_TRUE(log.Contains("made no ghost"));
  ASSERT_EQ(PeopleMgr::Instance().GhostList().size(), 1u);
  // The late ghost still belongs to the reaper that made the kill, unlike the stray of a tap.
  EXPECT_EQ(PeopleMgr::Instance().GhostList()[0]->FollowTarget(), &Reaper()->GetTransform());
  EXPECT_TRUE(RunUntil(w, 20, [&] { return PeopleMgr::Instance().GhostList().empty(); }))
      << "the reaper took the late ghost and delivered it";
}

TEST(ActorRules, TheBlowSquashesTheReapersModelForAMomentInDrawnFramesOnly) {
  // Drawn, the model widens to 1.12 and flattens to 0.9 within a few frames
  // of the blow and stands back at its own scale; undrawn, it never changes.
  for (const bool draws : {true, false}) {
    ActorWorld w;
    // Set before anyone is released, so that the whole hunt runs in one mode.
    w.Game().GetEngine().SetDraws(draws);
    Transform* model = Reaper()->GetTransform().Find("Body/Model");
    ASSERT_NE(model, nullptr);
    const Vec3 rest = model->LocalScale();
    Release(w, 1);
    PeopleProxy* victim = Person(0);
    // Both extremes start at the resting scale, so a model that never changes ends with a ratio of
    // exactly 1.
    float widest = rest.x;
    float flattest = rest.y;
    int squashedFrames = 0;
    // The measuring sits inside the condition because RunUntil calls it once per step, which
    // samples each frame up to and including the one that shows the death.
    const bool died = RunUntil(w, 20, [&] {
      const Vec3 s = model->LocalScale();
      widest = std::max(widest, s.x);
      flattest = std::min(flattest, s.y);
      if (s.x != rest.x) ++squashedFrames;
      return victim->State() == PeopleState::Dead;
    });
    ASSERT_TRUE(died) << "draws " << draws;
    // Steps first and measures afterwards, so the frame of the death is not counted twice. Half a
    // second is well past the end of the squash.
    for (int i = 0; i < 30; ++i) {
      w.Game().Step();
      const Vec3 s = model->LocalScale();
      widest = std::max(widest, s.x);
      flattest = std::min(flattest, s.y);
      if (s.x != rest.x) ++squashedFrames;
    }
    if (draws) {
      // Taken relative to the resting scale, so the check holds whatever size the model has.
      EXPECT_NEAR(widest / rest.x, 1.12f, 0.01f);
      EXPECT_NEAR(flattest / rest.y, 0.9f, 0.01f);
      // At 60 steps a second, 5 to 8 frames are 0.08 to 0.13 s.
      EXPECT_GE(squashedFrames, 5);
      EXPECT_LE(squashedFrames, 8) << "about 0.12 s";
    } else {
      EXPECT_EQ(squashedFrames, 0);
    }
    // Compared exactly: a scale that came back only nearly right could drift from blow to blow.
    EXPECT_EQ(model->LocalScale().x, rest.x);
    EXPECT_EQ(model->LocalScale().y, rest.y);
  }
}

TEST(ActorRules, AnIdleReaperWakesWhenAPausingPersonWalksOn) {
  // With no reaper hired, nobody kills the person before it reaches its first pause.
  ActorWorld w(ActorSetup{.hire = 0});
  ASSERT_TRUE(DeathMgr::Instance().DeathList().empty());
  Release(w, 1);
  ASSERT_TRUE(RunUntil(w, 120, [&] { return Person(0)->State() == PeopleState::MoveWait; }));
  // Hired while the only person pauses: nothing to hunt, so it idles.
  DeathProxy* reaper = DeathMgr::Instance().CreateDeath();
  ASSERT_NE(reaper, nullptr);
  EXPECT_EQ(reaper->State(), DeathState::Idle);
  // The test sends nothing in this time, so the reaper has to notice by itself that the person is
  // walking again.
  w.Game().RunSeconds(2.1);
  EXPECT_EQ(reaper->State(), DeathState::MoveToKill);
}

TEST(ActorRules, AReaperThatCannotReachTheSubmitPointHandsItsGhostsOverWhereItStands) {
  ActorWorld w;
  LogCapture log;
  w.submitPoint->SetPosition({0, 0, -200});  // far off the ground
  QueueWatch queue;
  Release(w, 1);
  // A message can only come from a handover, and the submit point is out of reach, so the ghost
  // must have been passed on somewhere else.
  ASSERT_TRUE(RunUntil(w, 60, [&] { return !queue.graves.empty(); }));
  EXPECT_TRUE(log.Contains("cannot reach the submit point"));
}

TEST(NavProgressWatch, GivesUpOnlyAfterFourSecondsWithoutComingCloser) {
  struct Case {
    const char* what;
    float step;  // distance gained per 0.1 s
    bool givesUp;
  };
  for (const Case& c : {Case{"standing", 0.0f, true}, Case{"creeping", 0.005f, true}, Case{"walking", 0.2f, false}}) {
    SCOPED_TRACE(c.what);
    NavProgressWatch watch;
    float d = 50.0f;
    bool gaveUp = false;
    // 45 ticks of 0.1 s make 4.5 s, just past the limit. Creeping brings the distance only from 50
    // to 49.78 by the last tick, which must count as standing still, while walking reaches 41.2.
    // The loop ends at the first true, so a later tick cannot overwrite it.
    for (int i = 0; i < 45 && !gaveUp; ++i, d -= c.step) gaveUp = watch.Tick(0.1f, d);
    EXPECT_EQ(gaveUp, c.givesUp);
  }
}

}  // namespace
}  // namespace reaper::test

namespace reaper::test {
namespace {

TEST(ActorRules, TheSpeedBoostDoublesReapersAndTheirGhostsAndShowsTheTrail) {
  // Level 3 carries four, so the two people released cannot fill the reaper.
  ActorWorld w(ActorSetup{.capacityLevel = 3});
  Release(w, 2);
  ASSERT_TRUE(RunUntil(w, 30, [&] { return !Reaper()->FollowList().empty(); }));
  DeathProxy* reaper = Reaper();
  GhostProxy* follower = reaper->FollowList()[0];
  Transform* trail = reaper->GetTransform().Find("Trail");
  ASSERT_NE(trail, nullptr);
  const float base = reaper->MoveSpeed();
  EXPECT_FLOAT_EQ(base, DeathProxy::kDefaultSpeed);
  EXPECT_FALSE(trail->GetGameObject().ActiveSelf());
  struct Case {
    bool started;
    float factor;
  };
  // No step runs between the message and the checks, so speeds and trail have to change within the
  // SendMsg call. Switching off must lead back to the speed read before the boost, not to half of
  // some later one.
  for (const Case& c : {Case{true, 2.0f}, Case{false, 1.0f}}) {
    SCOPED_TRACE(c.started ? "boost on" : "boost off");
    Send::SendMsg(SendType::UseAD, {MsgValue(c.started), MsgValue(ADType::Speed)});
    EXPECT_FLOAT_EQ(reaper->MoveSpeed(), base * c.factor);
    EXPECT_FLOAT_EQ(follower->FollowSpeed(), GhostProxy::kDefaultSpeed * c.factor);
    EXPECT_EQ(trail->GetGameObject().ActiveSelf(), c.started);
  }
}

TEST(ActorRules, TheTutorialPointsOnlyAtSomeoneATapCanKill) {
  ActorWorld w;
  EXPECT_EQ(PeopleMgr::Instance().GetFirstPeople(), nullptr) << "nobody out yet";
  // With its object inactive the only reaper is out of the hunt, so that isTarget holds just what
  // the test sets below.
  DeathMgr::Instance().DeathList()[0]->GetGameObject().SetActive(false);
  Release(w, 2);
  EXPECT_EQ(PeopleMgr::Instance().GetFirstPeople(), nullptr) << "still walking out of the door";
  // Waits for the second person, the last one released, since the answer expected below is that
  // one.
  ASSERT_TRUE(RunUntil(w, 10, [&] { return Person(1)->State() == PeopleState::MoveAround; }));
  Person(0)->isTarget = true;
  EXPECT_EQ(PeopleMgr::Instance().GetFirstPeople(), &Person(1)->GetTransform()) << "the claimed one is skipped";
  Person(1)->isTarget = true;
  EXPECT_EQ(PeopleMgr::Instance().GetFirstPeople(), nullptr);
}

}  // namespace
}  // namespace reaper::test

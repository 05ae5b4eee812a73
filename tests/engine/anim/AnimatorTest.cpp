/*
 * Steps an animator frame by frame and checks its current state, the frame each clip event fires
 * on and where its motion puts the model. The AnimatorTest cases share one body with a "Model"
 * child and the controller text below; they set parameters, step the engine by 1/60 s and compare.
 * Events travel from the animator to EventLog and through g_events into a list of "name@frame"
 * strings. A state entered by a transition stands at clip time 0 on its entry frame, while one
 * started with Play moves on with the next frame stepped, which explains the expected frame
 * numbers. The AnimatorControllerTest cases at the end cover parsing, the file cache and creation
 * through the component registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

// A reaper-like controller: idle, walk while "Move", attack on "Atk" from
// any state with a kill event, back to idle at the end of the attack; a
// one-second looping "Tick" state with an event half way; death triggers.
constexpr const char* kReaper = R"({
  "parameters": [
    {"name": "Move", "type": "bool"},
    {"name": "Atk", "type": "trigger"},
    {"name": "Death1", "type": "trigger"},
    {"name": "Loop", "type": "bool"},
    {"name": "Lucky", "type": "bool", "default": true}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 2, "loop": true, "motion": "idle"},
    {"name": "Walk", "length": 1, "loop": true, "motion": "walk"},
    {"name": "Attack", "length": 0.5, "motion": "attack",
     "events": [{"time": 0.25, "name": "Kill"}, {"time": 0.0, "name": "Swing"}, {"time": 0.5, "name": "Done"}]},
    {"name": "Hit", "length": 1},
    {"name": "Tick", "length": 1, "loop": true, "events": [{"time": 0.5, "name": "Half"}]},
    {"name": "Dead", "length": 1, "motion": "death"}
  ],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"param": "Move", "is": true}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"param": "Move", "is": false}]},
    {"from": "Any", "to": "Attack", "conditions": [{"param": "Atk"}]},
    {"from": "Attack", "to": "Hit", "conditions": [{"param": "Atk"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1.0},
    {"from": "Idle", "to": "Tick", "conditions": [{"param": "Loop"}]},
    {"from": "Any", "to": "Dead", "conditions": [{"param": "Death1"}]}
  ]
})";

// Global because AddComponent creates the EventLog without arguments, so a test has no constructor
// to hand it a list. It does not own the vector, and while it is null events are dropped.
std::vector<std::string>* g_events = nullptr;

// Keeps name and frame in one string, so comparing two lists checks names, order and timing
// together: "Kill@15" is the event Kill on frame 15. The frame is the engine's count, not the clip
// time, and stays 0 as long as no engine has stepped.
class EventLog : public Component {
  REAPER_COMPONENT(EventLog)
  void OnAnimationEvent(std::string_view name) override {
    if (g_events) g_events->push_back(std::string(name) + "@" + std::to_string(Time::FrameCount()));
  }
};

// The engine is a member, so it exists before SetUp creates any object and is destroyed after the
// event list declared below it. The raw pointers own nothing.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events = &events;
    engine.SetDraws(true);  // as in a drawn run; the undrawn one has its own test
    body = GameObject::Create("body");
    model = GameObject::Create("Model", &body->GetTransform());
    animator = body->AddComponent<Animator>();
    animator->SetController(AnimatorController::Parse("test/Reaper", kReaper));
    body->AddComponent<EventLog>();
  }
  // Runs before the members are destroyed, so no handler can write into the event list once it is
  // gone.
  void TearDown() override { g_events = nullptr; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }

  Engine engine;
  std::vector<std::string> events;
  GameObject* body = nullptr;
  GameObject* model = nullptr;
  Animator* animator = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(AnimatorTest, EventHalfWayThroughALoopFiresOnFrameThirtyOncePerLoop) {
  // The Idle -> Tick condition has no "is" key, which for a bool means it waits for true.
  animator->SetBool("Loop", true);
  engine.Step();  // frame 1: Idle -> Tick, clip time 0
  ASSERT_EQ(animator->CurrentStateName(), "Tick");
  Frames(160);  // frames 2..161: Tick's clip time after frame 1 + n is n/60
  // 0.5 s after entry = frame 31, then every 60 frames.
  EXPECT_EQ(events, (Lines{"Half@31", "Half@91", "Half@151"}));
  // Normalized time keeps counting over the loops instead of wrapping: 160/60 s of a one-second
  // clip is 2.667, not 0.667.
  EXPECT_NEAR(animator->NormalizedTime(), 160.0f / 60.0f, 1e-4f);
}

TEST_F(AnimatorTest, EventsOfTheDefaultStateCountFromTheFirstFrame) {
  // Attack as the starting state: its event at 0 fires on the first frame,
  // the one at 0.25 s on frame 15, the one at the clip's end on frame 30.
  animator->Play("Attack");
  // Ten frames more than the clip needs, so an event that fired twice would show up in the list.
  Frames(40);
  // Done and the exit share frame 30 (30/60 = 0.5 s). The event at the very end is still
  // delivered, so events must be fired before the exit-time transition leaves the state.
  EXPECT_EQ(events, (Lines{"Swing@1", "Kill@15", "Done@30"}));
  EXPECT_EQ(animator->CurrentStateName(), "Idle");  // exit time 1.0 reached on frame 30
}

TEST_F(AnimatorTest, BoolsDriveTransitionsBothWays) {
  engine.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  animator->SetBool("Move", true);
  EXPECT_TRUE(animator->GetBool("Move"));
  engine.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  // Nothing of the frame's step is carried into the new state, so the comparison can be exact.
  EXPECT_DOUBLE_EQ(animator->StateTime(), 0.0);
  engine.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Walk");  // a bool is no trigger: it stays
  animator->SetBool("Move", false);
  engine.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Follows one trigger through two transitions that both wait for it. If it were not cleared when
// taken, Attack would go on to Hit on the very next frame.
TEST_F(AnimatorTest, TriggerIsConsumedByTheOneTransitionThatTakesIt) {
  engine.Step();
  animator->SetTrigger("Atk");
  EXPECT_TRUE(animator->IsTriggerSet("Atk"));
  engine.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  EXPECT_FALSE(animator->IsTriggerSet("Atk"));
  // Attack -> Hit also tests Atk, but the trigger was spent getting here.
  Frames(5);
  // Five frames are 5/60 = 0.083 s, well before the exit at 0.5 s, so only a trigger left set
  // could have moved the state.
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  // Set again while attacking: the any-state transition does not restart
  // Attack, the state's own Atk transition takes it.
  animator->SetTrigger("Atk");
  engine.Step();
  // Any -> Attack stands before Attack -> Hit in the controller, so list order alone would pick
  // Attack again. Hit is reached because an any-state transition is passed over when its target is
  // the current state.
  EXPECT_EQ(animator->CurrentStateName(), "Hit");
  EXPECT_FALSE(animator->IsTriggerSet("Atk"));
}

// Hit suits this test because it has no transition of its own, neither by condition nor by exit
// time. Only the two any-state transitions lead out of it, so a state change has to come from a
// trigger.
TEST_F(AnimatorTest, UnconsumedTriggerWaitsAndResetTriggerDropsIt) {
  animator->Play("Hit");
  animator->SetTrigger("Death1");
  // Set and reset before a frame runs, so no transition gets to see the trigger.
  animator->ResetTrigger("Death1");
  Frames(3);
  EXPECT_EQ(animator->CurrentStateName(), "Hit");
  animator->SetTrigger("Death1");
  engine.Step();
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
}

TEST_F(AnimatorTest, ExitTimeLeavesAfterTheClipOnce) {
  engine.Step();
  animator->SetTrigger("Atk");
  engine.Step();  // frame 2: enter Attack
  Frames(29);     // frame 31: clip time 29/60 < 0.5
  EXPECT_EQ(animator->CurrentStateName(), "Attack");
  engine.Step();  // frame 32: 30/60 = the end
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  // Attack is entered on frame 2 at time 0, yet Swing, which is at 0, comes on frame 3: an event
  // fires when the clock moves over it, not on entry. Kill follows at 2 + 15 = 17 and Done at 2 +
  // 30 = 32.
  EXPECT_EQ(events, (Lines{"Swing@3", "Kill@17", "Done@32"}));
}

TEST_F(AnimatorTest, RebindRestoresDefaults) {
  animator->SetBool("Move", true);
  // Lucky is declared with default true, so Rebind has to restore each parameter's declared
  // default; clearing them all to false would fail here.
  animator->SetBool("Lucky", false);
  animator->SetTrigger("Atk");
  Frames(3);
  animator->Rebind();
  // No frame is stepped after Rebind: the state, the parameters and the clock have to be back at
  // once.
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("Move"));
  EXPECT_TRUE(animator->GetBool("Lucky"));
  EXPECT_FALSE(animator->IsTriggerSet("Atk"));
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
}

// Switching an object off and on must work like Rebind, since a reused object would otherwise
// start with the state and parameters of its last use. Move has to be cleared as well, or the next
// frame would lead straight back to Walk.
TEST_F(AnimatorTest, PooledObjectComesBackInItsDefaultState) {
  animator->SetBool("Move", true);
  Frames(2);
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  body->SetActive(false);
  body->SetActive(true);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("Move"));
}

TEST_F(AnimatorTest, MotionMovesTheModelChildAndLeavesNoTraceWhenSwitchedOff) {
  // A resting height of 1 instead of 0 tells an offset added to the model's own position from a
  // pose that overwrites it.
  model->GetTransform().SetLocalPosition({0, 1, 0});
  animator->SetBool("Move", true);
  // The first frame only enters Walk, so the clip is at 9/60 = 0.15 s when the height is read.
  Frames(10);  // walking: the model hops
  EXPECT_GT(model->GetTransform().LocalPosition().y, 1.0f);
  EXPECT_EQ(body->GetTransform().LocalPosition(), Vec3::Zero());  // the body itself is left to the game
  body->SetActive(false);
  // The offset is taken off at the moment of switching off, without another frame. Adding and
  // removing floats may leave a rounding error, hence the small tolerance.
  EXPECT_NEAR(model->GetTransform().LocalPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(Quat::Angle(model->GetTransform().LocalRotation(), Quat::Identity()), 0.0f, 0.05f);
}

TEST_F(AnimatorTest, ModelChildDestroyedMidWalkIsNeverTouchedAgain) {
  animator->SetBool("Move", true);
  Frames(10);
  // From here on the fixture's model pointer must not be used either.
  engine.GetScene().DestroyImmediate(*model);
  Frames(10);  // under the address sanitizer a stale pointer would show here
  // With no model child left the body itself bobs.
  EXPECT_NE(body->GetTransform().LocalPosition(), Vec3::Zero());
  // The offset now sits on the body, which started at height 0, so it has to be removed from
  // there.
  body->SetActive(false);
  EXPECT_NEAR(body->GetTransform().LocalPosition().y, 0.0f, 1e-5f);
}

// However the body's children change, the pose goes to the "Model" child it
// has now (or to the body without one); a model that stopped being the
// target keeps the offset it had and is left alone from then on.
TEST_F(AnimatorTest, ThePoseFollowsTheModelChildWhenTheChildrenChange) {
  // The lambdas capture nothing, so they convert to plain function pointers. Each one makes its
  // change and also names the object expected to carry the pose afterwards.
  struct Case {
    const char* name;
    // Changes the children; returns the object the pose must go to now.
    GameObject* (*change)(GameObject& body, GameObject& model);
  };
  const Case cases[] = {
      {"renamed",
       [](GameObject& body, GameObject& model) {
         // The target is found by name, so a child called "Look" no longer counts and the body
         // takes the pose itself.
         model.SetName("Look");
         return &body;
       }},
      {"moved away",
       [](GameObject& body, GameObject& model) {
         model.GetTransform().SetParent(nullptr);
         return &body;
       }},
      {"moved back under",
       [](GameObject& body, GameObject& model) {
         // The model keeps its name but becomes a grandchild of the body. Only direct children are
         // candidates, so the body is the target.
         GameObject* holder = GameObject::Create("holder", &body.GetTransform());
         model.GetTransform().SetParent(&holder->GetTransform(), false);
         return &body;
       }},
      {"a new one after a rename",
       [](GameObject& body, GameObject& model) {
         model.SetName("Old");
         return GameObject::Create("Model", &body.GetTransform());
       }},
      {"a new one first among siblings",
       [](GameObject& body, GameObject&) {
         GameObject* other = GameObject::Create("Model", &body.GetTransform());
         // Both children are called "Model" and the old one is still alive. The first in sibling
         // order wins, so a target remembered from earlier frames has to give way although it is
         // still valid.
         other->GetTransform().SetAsFirstSibling();
         return other;
       }},
      {"destroyed and replaced",
       [](GameObject& body, GameObject& model) {
         // The replacement has the same name as the destroyed child, so the animator has to notice
         // that the object changed, not just that a "Model" is there.
         body.GetScene().DestroyImmediate(model);
         return GameObject::Create("Model", &body.GetTransform());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* walker = GameObject::Create(std::string("walker ") + c.name);
    GameObject* first = GameObject::Create("Model", &walker->GetTransform());
    auto* a = walker->AddComponent<Animator>();
    a->SetController(AnimatorController::Parse("test/Reaper", kReaper));
    a->SetBool("Move", true);
    Frames(10);
    // Makes sure the first model really carried an offset before the change; without one, the
    // later check that it is left alone would prove little.
    ASSERT_NE(first->GetTransform().LocalPosition(), Vec3::Zero()) << "the model hops";
    GameObject* target = c.change(*walker, *first);
    // Asked right after the change, before another frame runs. Later reads of first depend on this
    // flag, so a destroyed model is not touched again.
    const bool firstLives = !first->IsDestroyed();
    const Vec3 firstLeft = firstLives ? first->GetTransform().LocalPosition() : Vec3{};
    // Read before the animator has posed the new target, so this is the resting position the
    // offset is added to and must return to at the end.
    const Vec3 targetFrom = target->GetTransform().LocalPosition();
    Frames(10);
    EXPECT_NE(target->GetTransform().LocalPosition(), targetFrom) << "the pose goes to the target of now";
    if (firstLives && first != target) {
      // Exact equality on purpose: a former target may not be written at all, not even to take its
      // old offset back.
      EXPECT_EQ(first->GetTransform().LocalPosition(), firstLeft);
    }
    walker->SetActive(false);
    EXPECT_NEAR(target->GetTransform().LocalPosition().y, targetFrom.y, 1e-5f) << "switched off, no trace";
  }
}

// Without drawing the animator keeps its clock, events and transitions frame
// for frame as a drawn one does, and never moves the model.
TEST_F(AnimatorTest, UndrawnFramesRunTheClockAndEventsButWriteNoPose) {
  // What one run leaves behind, compared field by field between the drawn and the undrawn run.
  // states gets an entry per frame, so a clock that drifts for a single frame is noticed.
  struct Run {
    Lines events;
    Lines states;
    Vec3 modelAt;
    Quat modelTurn;
  };
  auto play = [&](bool draws) {
    Run run;
    // A run with its own engine counts frames from 1 again, which makes the frame numbers of the
    // two runs comparable. It is declared after run, so the list that g_events points to outlives
    // it.
    Engine own;
    own.SetDraws(draws);
    g_events = &run.events;
    GameObject* b = GameObject::Create("body");
    GameObject* m = GameObject::Create("Model", &b->GetTransform());
    m->GetTransform().SetLocalPosition({0, 1, 0});
    auto* a = b->AddComponent<Animator>();
    a->SetController(AnimatorController::Parse("test/Reaper", kReaper));
    b->AddComponent<EventLog>();
    auto step = [&](int n) {
      for (int i = 0; i < n; ++i) {
        own.Step();
        run.states.push_back(a->CurrentStateName() + "@" + std::to_string(a->NormalizedTime()));
      }
    };
    a->SetBool("Move", true);
    step(20);
    // Twenty frames are done, so Attack is entered on frame 21. That gives Swing at 22, Kill at 21
    // + 15 = 36 and Done at 21 + 30 = 51.
    a->SetTrigger("Atk");
    step(40);
    // Dead is entered on frame 61 and the run stops at frame 90, 29/60 = 0.483 s into the clip.
    // The fall has to be complete by then for the 90 degrees checked below.
    a->SetTrigger("Death1");
    step(30);
    run.modelAt = m->GetTransform().LocalPosition();
    run.modelTurn = m->GetTransform().LocalRotation();
    // Points the log back at the fixture's list before this run's own list goes out of scope.
    g_events = &events;
    return run;
  };
  const Run drawn = play(true);
  const Run undrawn = play(false);
  EXPECT_EQ(undrawn.events, drawn.events);
  EXPECT_EQ(undrawn.states, drawn.states);
  EXPECT_EQ(drawn.events, (Lines{"Swing@22", "Kill@36", "Done@51"}));
  EXPECT_NEAR(drawn.modelTurn.EulerAngles().z, 90.0f, 0.1f) << "the drawn one fell over";
  // Compared exactly: in an undrawn run the transform is not written, so there is no rounding to
  // allow for.
  EXPECT_EQ(undrawn.modelAt, (Vec3{0, 1, 0}));
  EXPECT_EQ(undrawn.modelTurn, Quat::Identity());
}

// Dead does not loop and has no way out of its own. After 120 frames the clock stands at 119/60 s,
// almost twice the clip's length, and the end pose must still be held.
TEST_F(AnimatorTest, DeathFallsOverAndStaysDown) {
  animator->SetTrigger("Death1");
  Frames(120);
  EXPECT_EQ(animator->CurrentStateName(), "Dead");
  EXPECT_NEAR(model->GetTransform().LocalEulerAngles().z, 90.0f, 0.1f);
}

// The door has no "Model" child, so its motion turns the very object the game also moves. The
// animator may therefore only add and remove its own offset; writing back a remembered transform
// would undo the game's move.
TEST_F(AnimatorTest, MotionOnItsOwnObjectKeepsWhatTheGameDoesToIt) {
  GameObject* door = GameObject::Create("door");
  auto* a = door->AddComponent<Animator>();
  a->SetController(AnimatorController::Parse("test/Door", R"({
    "parameters": [{"name": "Open", "type": "bool"}],
    "states": [{"name": "Closed", "length": 1}, {"name": "Opened", "length": 0.5, "motion": "door"}],
    "transitions": [{"from": "Closed", "to": "Opened", "conditions": [{"param": "Open"}]},
                    {"from": "Opened", "to": "Closed", "conditions": [{"param": "Open", "is": false}]}]})"));
  a->SetBool("Open", true);
  // Opened is entered on the first frame, so the door is 4/60 s into a 0.5 s swing when the game
  // moves it.
  Frames(5);
  door->GetTransform().SetLocalPosition({7, 0, 0});  // the game moves the object meanwhile
  Frames(60);
  EXPECT_NEAR(door->GetTransform().LocalEulerAngles().y, 90.0f, 0.1f);
  EXPECT_EQ(door->GetTransform().LocalPosition(), (Vec3{7, 0, 0}));
  a->SetBool("Open", false);
  // One frame takes the transition to Closed and one more runs there. Closed has no motion, so the
  // turn must be gone completely.
  Frames(2);
  EXPECT_NEAR(Quat::Angle(door->GetTransform().LocalRotation(), Quat::Identity()), 0.0f, 0.05f);
}

// Calls back into the animator while that is still handing out events, the case the next test
// needs.
class PlayOnEvent : public Component {
  REAPER_COMPONENT(PlayOnEvent)
  void OnAnimationEvent(std::string_view name) override {
    if (name == "Swing") GetGameObject().GetComponent<Animator>()->Play("Hit");
  }
};

TEST_F(AnimatorTest, HandlerThatChangesTheStateEndsThatClipsEvents) {
  body->AddComponent<PlayOnEvent>();
  animator->Play("Attack");
  // Called directly instead of through the engine, so the frame count stays 0. The step covers the
  // events at 0, 0.25 and 0.5 s, but Swing's handler switches to Hit and the other two must not
  // follow.
  animator->Tick(1.0f);  // one long step over all three events
  EXPECT_EQ(events, (Lines{"Swing@0"}));
  EXPECT_EQ(animator->CurrentStateName(), "Hit");
}

TEST_F(AnimatorTest, LongStepFiresEachLoopPassInOrder) {
  animator->Play("Tick");
  // The step passes 0.5, 1.5 and 2.5 s, so the event is due three times. Wrapping the time first
  // and looking only at the remaining 0.6 s would deliver it once.
  animator->Tick(2.6f);
  EXPECT_EQ(events, (Lines{"Half@0", "Half@0", "Half@0"}));
}

TEST_F(AnimatorTest, UnknownParametersWarnOncePerName) {
  test::LogCapture log;
  animator->SetBool("Fly", true);
  animator->SetBool("Fly", true);
  animator->SetTrigger("Move");  // a bool, not a trigger
  EXPECT_FALSE(animator->GetBool("Fly"));
  // The two SetBool calls and the GetBool share one line, so a mistyped name used every frame does
  // not flood the log.
  EXPECT_EQ(log.Count("\"Fly\""), 1) << log.Dump();
  EXPECT_EQ(log.Count("no trigger parameter \"Move\""), 1) << log.Dump();
}

TEST(AnimatorControllerTest, BadControllersAreRefusedOrTrimmedWithALogLine) {
  test::LogCapture log;
  EXPECT_EQ(AnimatorController::Parse("x", "not json"), nullptr);
  // A controller needs at least one state to stand in, so an empty list is refused, not repaired.
  EXPECT_EQ(AnimatorController::Parse("x", R"({"states": []})"), nullptr);
  // Fields of the wrong kind refuse the file instead of throwing out of the load.
  for (const char* wrongKind : {R"({"parameters": [{"name": "A", "type": 3}], "states": [{"name": "S"}]})",
                                R"({"states": [{"name": "S"}], "transitions": [{"from": 1, "to": "S"}]})",
                                R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S",
                                    "conditions": [{"param": true}]}]})"}) {
    EXPECT_EQ(AnimatorController::Parse("x", wrongKind), nullptr) << wrongKind;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "wrong kind")) << log.Dump();
  }
  auto c = AnimatorController::Parse("x", R"({
    "parameters": [{"name": "A", "type": "float"}, {"name": "B", "type": "trigger"}],
    "states": [{"name": "S", "length": -1, "motion": "moonwalk", "events": [{"time": 5, "name": "Late"}]},
               {"name": "T", "length": 1, "loop": true}],
    "transitions": [{"from": "S", "to": "Nowhere", "conditions": [{"param": "B"}]},
                    {"from": "S", "to": "T", "conditions": [{"param": "A"}]},
                    {"from": "S", "to": "T"},
                    {"from": "S", "to": "T", "conditions": [{"param": "B"}]}]})");
  // Valid JSON with bad entries is repaired, not refused: the float parameter goes, and the length
  // of -1, the unknown motion and the late event are replaced or dropped one by one.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parameters.size(), 1u);
  EXPECT_FLOAT_EQ(c->states[0].length, 1.0f);
  EXPECT_EQ(c->states[0].motion, ClipMotion::Kind::None);
  EXPECT_TRUE(c->states[0].events.empty());  // 5 s is past the 1 s clip
  // The first transition leads to an unknown state, the second tests the dropped parameter A, and
  // the third has neither a condition nor an exit time. Only the last one, on trigger B, remains.
  EXPECT_EQ(c->transitions.size(), 1u);
  EXPECT_GE(log.Lines().size(), 6u) << log.Dump();
}

TEST(AnimatorControllerTest, MissingFileGivesAPlaceholderThatStaysPut) {
  Engine engine;
  test::TempDir dir;
  Resources::SetRoot(dir.Path());
  // The cache and the resource root are shared by the whole process, so entries from earlier tests
  // have to go before the new root counts.
  AnimatorController::ClearCache();
  test::LogCapture log;
  GameObject* go = GameObject::Create("ghost");
  auto* a = go->AddComponent<Animator>();
  a->SetController("NoSuchController");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Anim/NoSuchController\" not found")) << log.Dump();
  EXPECT_TRUE(a->Controller().placeholder);
  // The placeholder declares no such trigger. Game code written for the real controller must be
  // able to run on it without a crash or a state change.
  a->SetTrigger("Death1");
  for (int i = 0; i < 100; ++i) engine.Step();
  EXPECT_EQ(a->CurrentStateName(), "Default");
  // The second animator asking for it reads the cache: no second error line.
  go->AddComponent<Animator>()->SetController("NoSuchController");
  EXPECT_EQ(log.Count("not found"), 1);
  // Otherwise the placeholder would stay cached under this name for later tests.
  AnimatorController::ClearCache();
}

TEST(AnimatorControllerTest, TemplatesLoadTheControllerFile) {
  Engine engine;
  test::TempDir dir;
  std::filesystem::create_directories(dir / "Anim");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the controller is read.
  std::ofstream(dir / "Anim" / "Reaper.json") << kReaper;
  Resources::SetRoot(dir.Path());
  AnimatorController::ClearCache();
  RegisterAnimComponents();
  ASSERT_TRUE(ComponentRegistry::Has("Animator"));
  ASSERT_TRUE(ComponentRegistry::Has("ParticleSystem"));
  GameObject* go = GameObject::Create("reaper");
  Component* c = go->AddComponent(ComponentRegistry::Create("Animator"));
  // The template gives the bare name; the Anim folder and the .json ending are added when it is
  // loaded.
  c->Read(nlohmann::json::parse(R"({"controller": "Reaper", "speed": 2})"));
  auto* a = static_cast<Animator*>(c);
  EXPECT_FALSE(a->Controller().placeholder);
  EXPECT_EQ(a->CurrentStateName(), "Idle");
  a->Play("Tick");
  for (int i = 0; i < 15; ++i) engine.Step();
  // Fifteen frames at speed 2 are 15 * 2/60 = 0.5 s of the one-second clip.
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-4f);  // twice as fast
  AnimatorController::ClearCache();
}

}  // namespace
}  // namespace reaper

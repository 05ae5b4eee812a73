#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "NavTestWorld.h"
#include "engine/run/Time.h"
#include "support/LogCapture.h"

namespace reaper::test {
namespace {

// What one walk looked like, frame by frame.
struct Walk {
  int frames = 0;          // until the agent stood still (or the limit)
  float travelled = 0.0f;  // sum of the per-frame steps
  float longestStep = 0.0f;
  float closestToWall = 1e9f;
  bool enteredWall = false;
  bool arrived = false;  // stood still before the limit
};

Walk WalkOut(Engine& engine, NavMeshAgent& agent, int maxFrames = 1200) {
  Walk w;
  Vec3 last = agent.GetTransform().Position();
  for (int i = 0; i < maxFrames; ++i) {
    engine.Step();
    const Vec3 now = agent.GetTransform().Position();
    const float step = Vec3::Distance(last, now);
    w.travelled += step;
    w.longestStep = std::max(w.longestStep, step);
    w.closestToWall = std::min(w.closestToWall, WallClearance(now));
    w.enteredWall = w.enteredWall || InsideWall(now);
    last = now;
    w.frames = i + 1;
    if (step == 0.0f && agent.Velocity() == Vec3::Zero()) {
      w.arrived = true;
      break;
    }
  }
  return w;
}

TEST_F(NavWorld, AgentsWalkAroundTheWallAndStopWithinTheirStoppingDistance) {
  struct Case {
    Vec3 from, to;
    float stoppingDistance;
    bool blocked;  // the straight line crosses the wall
  };
  const Case cases[] = {
      {{-5, 0, 0}, {5, 0, 0}, 0.0f, true},    {{5, 0, 0}, {-5, 0, 0}, 0.5f, true},
      {{-5, 0, -5}, {5, 0, 5}, 0.2f, true},   {{3, 0, 4}, {-3, 0, -4}, 1.0f, true},
      {{-5, 0, -3}, {-5, 0, 3}, 0.0f, false}, {{-8, 0, 8}, {8, 0, 8}, 0.3f, false},
  };
  const float speed = 4.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.from.x << ", " << c.from.z << ") -> (" << c.to.x << ", " << c.to.z
                                    << ") stopping " << c.stoppingDistance);
    NavMeshAgent* agent = MakeAgent("Walker", c.from, speed);
    agent->SetStoppingDistance(c.stoppingDistance);
    ASSERT_TRUE(agent->SetDestination(c.to));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    NavMeshPath path;
    ASSERT_EQ(mesh.CalculatePath(c.from, c.to, path), NavPathStatus::Complete);
    EXPECT_NEAR(agent->RemainingDistance(), path.Length(), 0.02f);

    const Walk w = WalkOut(engine, *agent);
    const Vec3 end = agent->GetTransform().Position();
    ASSERT_TRUE(w.arrived);
    EXPECT_FALSE(w.enteredWall);
    EXPECT_GT(w.closestToWall, kRadius - kCell * 1.5f);
    EXPECT_LE(Flat(end, c.to), c.stoppingDistance + 0.02f);
    EXPECT_GE(Flat(end, c.to), c.stoppingDistance - 0.02f);  // it stops there, not nearer
    EXPECT_NEAR(agent->RemainingDistance(), c.stoppingDistance, 0.02f);
    EXPECT_LE(w.longestStep, speed * Engine::kFixedStep + 1e-3f);
    EXPECT_NEAR(w.travelled, path.Length() - c.stoppingDistance, 0.05f);
    // At full speed all the way: one frame of standing still after arriving, one of rounding.
    EXPECT_LE(w.frames, static_cast<int>(w.travelled / (speed * Engine::kFixedStep)) + 3);
    if (c.blocked) {
      EXPECT_GT(w.travelled, Flat(c.from, c.to) + 1.0f);
    }
    engine.GetScene().DestroyImmediate(agent->GetGameObject());
  }
}

TEST_F(NavWorld, RemainingDistanceShrinksAlongThePath) {
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, 0});
  EXPECT_EQ(agent->RemainingDistance(), NavMeshAgent::kNoPath);
  EXPECT_FALSE(agent->HasPath());
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  float last = agent->RemainingDistance();
  for (int i = 0; i < 120; ++i) {
    engine.Step();
    const float now = agent->RemainingDistance();
    EXPECT_NEAR(last - now, agent->Speed() * Engine::kFixedStep, 1e-3f) << "frame " << i;
    last = now;
  }
  agent->ResetPath();
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(agent->RemainingDistance(), NavMeshAgent::kNoPath);
  const Vec3 at = agent->GetTransform().Position();
  engine.Step();
  EXPECT_EQ(agent->GetTransform().Position(), at);
}

TEST_F(NavWorld, DestinationsOffTheMeshSnapAndAreReached) {
  struct Case {
    Vec3 from, to, snapped;
  };
  const Case cases[] = {
      {{5, 0, 0}, {30, 0, 2}, {10.0f - kRadius, 0, 2}},
      {{5, 0, 0}, {0.2f, 0, 2}, {kWallHalfX + kRadius, 0, 2}},  // inside the wall
      {{-5, 0, 0}, {-5, 0, 50}, {-5, 0, 10.0f - kRadius}},
      {{-5, 0, 0}, {-3, 4, -3}, {-3, 0, -3}},  // above the ground
      // Absurdly far: the search box must not span billions of tile cells.
      {{5, 0, 0}, {1e30f, 0, 2}, {10.0f - kRadius, 0, 2}},
      {{-5, 0, 0}, {-5, -1e30f, -1e30f}, {-5, 0, -(10.0f - kRadius)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << c.to.x << ", " << c.to.y << ", " << c.to.z << ")");
    NavMeshAgent* agent = MakeAgent("Walker", c.from, 5.0f);
    ASSERT_TRUE(agent->SetDestination(c.to));
    EXPECT_LT(Flat(agent->Destination(), c.snapped), kCell * 1.5f);
    const Walk w = WalkOut(engine, *agent);
    ASSERT_TRUE(w.arrived);
    EXPECT_LT(Flat(agent->GetTransform().Position(), agent->Destination()), 0.02f);
    EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 0.05f);
    engine.GetScene().DestroyImmediate(agent->GetGameObject());
  }
}

TEST_F(NavWorld, NonFiniteDestinationsAreRefusedAndTheAgentStaysPut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  test::LogCapture log;
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, 0}, 4.0f);
  for (Vec3 to : {Vec3{nan, 0, 0}, Vec3{inf, 0, 0}, Vec3{0, 0, -inf}}) {
    EXPECT_FALSE(agent->SetDestination(to));
    EXPECT_FALSE(agent->HasPath());
    for (int i = 0; i < 3; ++i) engine.Step();
    EXPECT_EQ(agent->GetTransform().Position(), (Vec3{-5, 0, 0}));
  }
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no path could be planned")) << log.Dump();
  NavMeshHit hit;
  EXPECT_FALSE(mesh.SamplePosition({nan, 0, 0}, 100.0f, hit));
  EXPECT_FALSE(mesh.ClosestPoint({0, inf, 0}, hit));
}

// Destinations given again every frame, as a chase or a file of followers
// gives them: the path is kept, its end moved or planned afresh. Every frame
// the distance left must be that of a path planned from scratch, and the
// walk must end where the destination ended.
TEST_F(NavWorld, DestinationsGivenEveryFrameAreWalkedAsFreshPlans) {
  struct Case {
    const char* name;
    Vec3 from;
    Vec3 (*aim)(int frame);  // the destination given in that frame
    float stoppingDistance;
  };
  const Case cases[] = {
      // The same point again and again, round the wall.
      {"same point",
       {-5, 0, 0},
       [](int) {
         return Vec3{5, 0, 0};
       },
       0.0f},
      // A point that creeps about inside a few centimetres.
      {"creeping",
       {-5, 0, -2},
       [](int f) {
         return Vec3{5.0f + 0.02f * std::sin(0.1f * static_cast<float>(f)), 0, 2.0f};
       },
       0.0f},
      // A target walking along the far side of the wall.
      {"walking past",
       {-5, 0, 3},
       [](int f) {
         return Vec3{3.0f, 0, std::min(8.0f, -8.0f + 0.04f * static_cast<float>(f))};
       },
       0.3f},
      // A target weaving across the open ground, from polygon to polygon.
      {"weaving",
       {5, 0, 8},
       [](int f) {
         const float t = static_cast<float>(std::min(f, 500));
         return Vec3{-5.0f + 3.0f * std::sin(0.02f * t), 0, -8.0f + 0.03f * t};
       },
       0.0f},
      // A target circling the wall's end, from one side to the other.
      {"circling",
       {-6, 0, 0},
       [](int f) {
         const float a = 0.005f * static_cast<float>(f);
         return Vec3{3.0f * std::sin(a), 0, 6.0f + 3.0f * std::cos(a)};
       },
       0.2f},
      // A target that jumps from one side of the wall to the other.
      {"jumping over",
       {-3, 0, -1},
       [](int f) {
         return f < 60 ? Vec3{-3, 0, 4} : Vec3{4, 0, 2};
       },
       0.0f},
      // Targets that run off the mesh, into the wall or past the ground's
      // edge: they snap, as a plan does.
      {"into the wall",
       {-5, 0, -5},
       [](int f) {
         return Vec3{std::min(0.2f, -5.0f + 0.05f * static_cast<float>(f)), 0, -2};
       },
       0.0f},
      {"past the edge",
       {5, 0, 5},
       [](int f) {
         return Vec3{std::min(12.0f, 7.0f + 0.02f * static_cast<float>(f)), 0, -3};
       },
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* agent = MakeAgent("Follower", c.from, 3.0f);
    agent->SetStoppingDistance(c.stoppingDistance);
    float worst = 0.0f;
    int worstFrame = -1;
    bool enteredWall = false;
    for (int f = 0; f < 900; ++f) {
      ASSERT_TRUE(agent->SetDestination(c.aim(f))) << "frame " << f;
      const Vec3 at = agent->GetTransform().Position();
      NavMeshPath fresh;
      ASSERT_EQ(mesh.CalculatePath(at, c.aim(f), fresh), NavPathStatus::Complete) << "frame " << f;
      EXPECT_LT(Flat(agent->Destination(), fresh.corners.back()), 1e-3f) << "frame " << f;
      const float off = std::abs(agent->RemainingDistance() - fresh.Length());
      if (off > worst) {
        worst = off;
        worstFrame = f;
      }
      engine.Step();
      enteredWall = enteredWall || InsideWall(agent->GetTransform().Position());
    }
    EXPECT_LT(worst, 0.02f) << "worst at frame " << worstFrame;
    EXPECT_FALSE(enteredWall);
    EXPECT_NEAR(Flat(agent->GetTransform().Position(), agent->Destination()), c.stoppingDistance, 0.02f);
    engine.GetScene().DestroyImmediate(agent->GetGameObject());
  }
}

// A destination that keeps moving along the far side of the wall, from near
// one of its ends to near the other: the path it was planned on goes round
// the first end, and within half a second of frames of the way round the
// other end becoming the shorter one, the agent's path goes that way.
TEST_F(NavWorld, AMovingDestinationTakesTheShorterWayThatOpensUp) {
  NavMeshAgent* agent = MakeAgent("Chaser", {-3, 0, -1});
  agent->SetStopped(true);  // where it stands decides which way is shorter
  int shorterSince = -1, worstLag = 0;
  for (int f = 0; f < 260; ++f) {
    const Vec3 aim{3.0f, 0.0f, std::max(-5.0f, 5.0f - 0.05f * static_cast<float>(f))};
    ASSERT_TRUE(agent->SetDestination(aim)) << "frame " << f;
    NavMeshPath fresh;
    ASSERT_EQ(mesh.CalculatePath(agent->GetTransform().Position(), aim, fresh), NavPathStatus::Complete);
    const bool longWay = agent->RemainingDistance() > fresh.Length() + 0.05f;
    if (!longWay)
      shorterSince = -1;
    else if (shorterSince < 0)
      shorterSince = f;
    else
      worstLag = std::max(worstLag, f - shorterSince);
    engine.Step();
  }
  EXPECT_LE(worstLag, 31);
  NavMeshPath fresh;
  ASSERT_EQ(mesh.CalculatePath(agent->GetTransform().Position(), {3, 0, -5}, fresh), NavPathStatus::Complete);
  EXPECT_NEAR(agent->RemainingDistance(), fresh.Length(), 0.02f);
}

// Giving the destination again changes nothing: the walk (with its speed
// ramp) is the one of a destination given once.
TEST_F(NavWorld, TheSameDestinationGivenAgainChangesNothing) {
  NavMeshAgent* once = MakeAgent("Once", {-5, 0, -2}, 4.0f);
  NavMeshAgent* again = MakeAgent("Again", {-5, 0, -2}, 4.0f);
  for (NavMeshAgent* a : {once, again}) {
    a->SetAcceleration(3.0f);
    a->SetStoppingDistance(0.4f);
    ASSERT_TRUE(a->SetDestination({5, 0, 2}));
  }
  for (int f = 0; f < 400; ++f) {
    ASSERT_TRUE(again->SetDestination({5, 0, 2}));
    EXPECT_EQ(again->RemainingDistance(), once->RemainingDistance()) << "frame " << f;
    engine.Step();
    ASSERT_EQ(again->GetTransform().Position(), once->GetTransform().Position()) << "frame " << f;
    ASSERT_EQ(again->GetTransform().Rotation(), once->GetTransform().Rotation()) << "frame " << f;
  }
  EXPECT_NEAR(Flat(once->GetTransform().Position(), {5, 0, 2}), 0.4f, 0.02f);
}

TEST_F(NavWorld, StoppedDisabledOrTimelessAgentsStandStill) {
  struct Case {
    const char* name;
    void (*hold)(NavMeshAgent&);
    void (*release)(NavMeshAgent&);
    bool keepsPath;  // the destination survives the hold
  };
  const Case cases[] = {
      {"stopped", [](NavMeshAgent& a) { a.SetStopped(true); }, [](NavMeshAgent& a) { a.SetStopped(false); }, true},
      {"disabled", [](NavMeshAgent& a) { a.SetEnabled(false); }, [](NavMeshAgent& a) { a.SetEnabled(true); }, false},
      {"inactive object", [](NavMeshAgent& a) { a.GetGameObject().SetActive(false); },
       [](NavMeshAgent& a) { a.GetGameObject().SetActive(true); }, false},
      {"time scale 0", [](NavMeshAgent&) { Time::SetTimeScale(0.0f); }, [](NavMeshAgent&) { Time::SetTimeScale(1.0f); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, -3}, 3.0f);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 3}));
    for (int i = 0; i < 10; ++i) engine.Step();
    c.hold(*agent);
    const Vec3 held = agent->GetTransform().Position();
    for (int i = 0; i < 60; ++i) engine.Step();
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_EQ(agent->Velocity(), Vec3::Zero());
    EXPECT_EQ(agent->HasPath(), c.keepsPath);
    c.release(*agent);
    if (!c.keepsPath) {
      ASSERT_TRUE(agent->SetDestination({-5, 0, 3}));
    }
    const Walk w = WalkOut(engine, *agent);
    ASSERT_TRUE(w.arrived);
    EXPECT_LT(Flat(agent->GetTransform().Position(), {-5, 0, 3}), 0.02f);
    engine.GetScene().DestroyImmediate(agent->GetGameObject());
  }
}

TEST_F(NavWorld, DisabledAgentRefusesDestinationsAndSaysSo) {
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, 0});
  agent->SetEnabled(false);
  LogCapture log;
  EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
  EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
  EXPECT_FALSE(agent->HasPath());
  EXPECT_EQ(log.Count("NavMeshAgent on Walker"), 1) << log.Dump();
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_EQ(agent->GetTransform().Position(), Vec3(-5, 0, 0));
}

TEST_F(NavWorld, AgentsSentToOnePointAllArrive) {
  const Vec3 goal{5, 0, 0};
  std::vector<NavMeshAgent*> agents;
  const Vec3 starts[] = {{-5, 0, 0}, {-5, 0, 1}, {-5, 0, -1}, {8, 0, 8}, {8, 0, -8}, {5, 0, 0}, {-9, 0, 9}, {2, 0, 0}};
  for (Vec3 s : starts) {
    agents.push_back(MakeAgent("Walker", s, 3.5f));
    agents.back()->SetStoppingDistance(0.3f);
    ASSERT_TRUE(agents.back()->SetDestination(goal));
  }
  int frames = 0;
  auto moving = [&] {
    for (NavMeshAgent* a : agents)
      if (a->Velocity() != Vec3::Zero()) return true;
    return false;
  };
  do {
    engine.Step();
    ++frames;
  } while (moving() && frames < 1200);
  EXPECT_LT(frames, 1200);
  for (NavMeshAgent* a : agents) {
    EXPECT_LE(Flat(a->GetTransform().Position(), goal), 0.3f + 0.02f);
    EXPECT_LE(a->RemainingDistance(), 0.3f + 0.02f);
  }
}

TEST_F(NavWorld, AgentsTurnToFaceWhereTheyWalk) {
  NavMeshAgent* agent = MakeAgent("Walker", {8, 0, 8}, 3.0f);
  ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));  // along -x; the agent starts facing +z
  engine.Step();
  const Vec3 first = agent->GetTransform().Forward();
  EXPECT_GT(first.z, 0.99f);  // 120 degrees a second: 2 degrees in a frame
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_LT(Vec3::Distance(agent->GetTransform().Forward(), {-1, 0, 0}), 0.01f);

  NavMeshAgent* fixed = MakeAgent("Fixed", {8, 0, 6}, 3.0f);
  fixed->SetAngularSpeed(0.0f);
  ASSERT_TRUE(fixed->SetDestination({-8, 0, 6}));
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(fixed->GetTransform().Rotation(), Quat::Identity());
}

// Turning: a steady rate about the up axis, the shorter way round, and a
// rotation put on from outside (a tilt, or a turn away) is taken back at the
// same rate.
TEST_F(NavWorld, AgentsTurnAtTheirRateTheShorterWayAndUndoOutsideTurns) {
  auto yaw = [](const Transform& t) {
    const Vec3 f = t.Forward();
    return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
  };
  NavMeshAgent* agent = MakeAgent("Walker", {8, 0, 8}, 1.0f);
  agent->SetAngularSpeed(90.0f);                   // 1.5 degrees a frame
  ASSERT_TRUE(agent->SetDestination({-8, 0, 8}));  // along -x: a quarter turn to the left
  Transform& t = agent->GetTransform();
  float last = yaw(t);
  for (int f = 0; f < 59; ++f) {
    engine.Step();
    const float now = yaw(t);
    EXPECT_NEAR(now - last, -1.5f, 1e-3f) << "frame " << f;
    last = now;
  }
  engine.Step();
  EXPECT_NEAR(yaw(t), -90.0f, 1e-3f);
  EXPECT_LT(std::abs(t.Forward().y), 1e-6f);

  // Turned away from outside while it walks straight: it turns back, the shorter way.
  t.SetRotation(Quat::Euler(0, -120, 0));
  engine.Step();
  EXPECT_NEAR(yaw(t), -118.5f, 1e-3f);
  for (int f = 0; f < 30; ++f) engine.Step();
  EXPECT_NEAR(yaw(t), -90.0f, 1e-3f);

  // Tilted from outside: the tilt goes as it turns, and it stands upright facing its way.
  t.SetRotation(Quat::Euler(20, -60, 10));
  engine.Step();
  EXPECT_GT(std::abs(t.Forward().y) + std::abs(t.Right().y), 1e-3f);  // one frame takes only part of it
  for (int f = 0; f < 60; ++f) engine.Step();
  EXPECT_LT(Vec3::Distance(t.Forward(), {-1, 0, 0}), 1e-3f);
  EXPECT_LT(Vec3::Distance(t.Up(), {0, 1, 0}), 1e-3f);
}

TEST_F(NavWorld, AcceleratingAgentsRampUpAndBrakeToTheirStop) {
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, -3}, 4.0f);
  agent->SetAcceleration(8.0f);
  agent->SetStoppingDistance(0.5f);
  ASSERT_TRUE(agent->SetDestination({-5, 0, 3}));
  std::vector<float> steps;
  float furthest = -3.0f;
  Vec3 last = agent->GetTransform().Position();
  for (int i = 0; i < 600; ++i) {
    engine.Step();
    const Vec3 now = agent->GetTransform().Position();
    steps.push_back(Vec3::Distance(now, last));
    furthest = std::max(furthest, now.z);
    last = now;
  }
  const float dt = Engine::kFixedStep;
  EXPECT_NEAR(steps[0], 8.0f * dt * dt, 1e-4f);
  EXPECT_NEAR(steps[60], 4.0f * dt, 1e-4f);  // top speed after half a second
  EXPECT_LE(furthest, 2.5f + 0.01f);         // no overshoot past the stopping point
  EXPECT_NEAR(last.z, 2.5f, 0.02f);
  // Braking: the last steps before standing still are short.
  std::size_t lastMoving = steps.size();
  while (lastMoving > 0 && steps[lastMoving - 1] == 0.0f) --lastMoving;
  ASSERT_GT(lastMoving, 1u);
  EXPECT_LT(steps[lastMoving - 1], 0.5f * 4.0f * dt);
}

TEST_F(NavWorld, WarpJumpsOntoTheMeshAndDropsThePath) {
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  EXPECT_TRUE(agent->Warp({3, 0, -7}));
  EXPECT_FALSE(agent->HasPath());
  EXPECT_LT(Flat(agent->GetTransform().Position(), {3, 0, -7}), 1e-3f);
  engine.Step();
  EXPECT_LT(Flat(agent->GetTransform().Position(), {3, 0, -7}), 1e-3f);
  // Near the wall the warp lands beside it, and far away it fails.
  EXPECT_TRUE(agent->Warp({0.2f, 0, 2}));
  EXPECT_FALSE(InsideWall(agent->GetTransform().Position()));
  const Vec3 before = agent->GetTransform().Position();
  LogCapture log;
  EXPECT_FALSE(agent->Warp({40, 0, 40}));
  EXPECT_EQ(agent->GetTransform().Position(), before);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "warp")) << log.Dump();
}

TEST_F(NavWorld, AgentMovedFromOutsideWalksOnFromWhereItWasPut) {
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, 0}, 4.0f);
  ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
  for (int i = 0; i < 20; ++i) engine.Step();
  // A tween carries it across the wall while it walks.
  agent->GetTransform().SetPosition({5, 0, 2});
  engine.Step();
  EXPECT_LE(Vec3::Distance(agent->GetTransform().Position(), {5, 0, 2}), 4.0f * Engine::kFixedStep + 1e-3f);
  const Walk w = WalkOut(engine, *agent);
  ASSERT_TRUE(w.arrived);
  EXPECT_FALSE(w.enteredWall);
  EXPECT_LT(Flat(agent->GetTransform().Position(), {-5, 0, 5}), 0.02f);
  EXPECT_GT(w.travelled, 10.0f);  // round the wall's end from the other side
  // Put where its old path no longer leads, it may be stopped inside a frame;
  // it never makes up for it with a longer step.
  EXPECT_LE(w.longestStep, 4.0f * Engine::kFixedStep + 1e-3f);

  // Standing, then moved and sent on: the path starts at the new place.
  agent->GetTransform().SetPosition({5, 0, -5});
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  EXPECT_NEAR(agent->RemainingDistance(), 10.0f, 0.02f);
}

TEST_F(NavWorld, RebuildingTheMeshReplansPathsUnderWay) {
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, -8}, 3.5f);
  ASSERT_TRUE(agent->SetDestination({5, 0, -8}));  // straight under the wall's end
  for (int i = 0; i < 30; ++i) engine.Step();
  // A fence goes up across the way: x in [2.5, 3.5], z in [-10, -4].
  GameObject* fence = GameObject::Create("Fence");
  fence->GetTransform().SetPosition({3, 1, -7});
  fence->AddComponent<NavMeshObstacle>()->SetSize({1, 2, 6});
  ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
  bool enteredFence = false;
  Walk w;
  Vec3 last = agent->GetTransform().Position();
  for (int i = 0; i < 1200 && !w.arrived; ++i) {
    engine.Step();
    const Vec3 p = agent->GetTransform().Position();
    enteredFence = enteredFence || (std::abs(p.x - 3) < 0.5f && p.z > -10.0f && p.z < -4.0f);
    w.enteredWall = w.enteredWall || InsideWall(p);
    w.travelled += Vec3::Distance(p, last);
    w.longestStep = std::max(w.longestStep, Vec3::Distance(p, last));
    w.arrived = p == last && agent->Velocity() == Vec3::Zero();
    last = p;
  }
  ASSERT_TRUE(w.arrived);
  EXPECT_FALSE(enteredFence);
  EXPECT_FALSE(w.enteredWall);
  EXPECT_LT(Flat(agent->GetTransform().Position(), {5, 0, -8}), 0.02f);
  EXPECT_GT(w.travelled, 10.0f);  // up between wall and fence and back down
  // The replanned path starts where the old one was cut off: no frame's step
  // beyond speed times the step, blocked part-way or not.
  EXPECT_LE(w.longestStep, 3.5f * Engine::kFixedStep + 1e-3f);
}

// On a slope every step finds the ground's height under it (on level ground
// the height of a flat polygon is read without a search; here none is flat).
TEST(NavSlopeTest, AgentsKeepToTheGroundOfASlope) {
  Engine engine;
  GameObject* ground = GameObject::Create("Slope");
  ground->GetTransform().SetEulerAngles({-12.0f, 0.0f, 0.0f});
  ground->AddComponent<NavMeshSurface>()->SetSize({20.0f, 0.0f, 20.0f});
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
  const Vec3 up = ground->GetTransform().Up();
  ASSERT_GT(std::abs(up.z), 0.1f);
  auto groundY = [&](Vec3 p) { return -(up.x * p.x + up.z * p.z) / up.y; };

  GameObject* go = GameObject::Create("Climber");
  go->GetTransform().SetPosition({-3.0f, groundY({-3, 0, -6}), -6.0f});
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->SetSpeed(3.0f);
  ASSERT_TRUE(agent->SetDestination({4.0f, groundY({4, 0, 7}), 7.0f}));
  float worst = 0.0f;
  for (int f = 0; f < 600; ++f) {
    engine.Step();
    const Vec3 p = go->GetTransform().Position();
    worst = std::max(worst, std::abs(p.y - groundY(p)));
  }
  EXPECT_LT(worst, 0.06f);
  EXPECT_LT(Flat(go->GetTransform().Position(), {4, 0, 7}), 0.02f);
  EXPECT_GT(go->GetTransform().Position().y, 1.0f);  // it did climb
}

TEST(NavAgentWithoutMeshTest, LogsOnceAndStaysPut) {
  Engine engine;
  ASSERT_EQ(NavMesh::Current(), nullptr);
  GameObject* go = GameObject::Create("Lost");
  go->GetTransform().SetPosition({1, 0, 1});
  auto* agent = go->AddComponent<NavMeshAgent>();
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    EXPECT_FALSE(agent->Warp({2, 0, 2}));
    for (int f = 0; f < 20; ++f) engine.Step();
  }
  EXPECT_EQ(log.Count("NavMeshAgent on Lost: there is no navigation mesh"), 1) << log.Dump();
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_EQ(agent->RemainingDistance(), NavMeshAgent::kNoPath);
  EXPECT_EQ(go->GetTransform().Position(), Vec3(1, 0, 1));

  // The mesh goes away under a walking agent: it stops where it is.
  GameObject::Create("Ground")->AddComponent<NavMeshSurface>()->SetSize({20, 0, 20});
  auto mesh = std::make_unique<NavMesh>();
  ASSERT_TRUE(mesh->Build(engine.GetScene()).Ok());
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  for (int f = 0; f < 10; ++f) engine.Step();
  mesh.reset();
  const Vec3 at = go->GetTransform().Position();
  for (int f = 0; f < 10; ++f) engine.Step();
  EXPECT_EQ(go->GetTransform().Position(), at);
  EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavWorld, AgentTooFarFromTheMeshLogsOnceAndStaysPut) {
  NavMeshAgent* agent = MakeAgent("Stray", {30, 0, 30});
  LogCapture log;
  EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
  EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
  EXPECT_EQ(log.Count("NavMeshAgent on Stray"), 1) << log.Dump();
  for (int f = 0; f < 10; ++f) engine.Step();
  EXPECT_EQ(agent->GetTransform().Position(), Vec3(30, 0, 30));
  // Put back near the ground, it walks; a start a little off the mesh is drawn onto it.
  agent->GetTransform().SetPosition({10.5f, 0, 5});
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  const Walk w = WalkOut(engine, *agent);
  ASSERT_TRUE(w.arrived);
  EXPECT_LT(Flat(agent->GetTransform().Position(), {5, 0, 5}), 0.02f);
}

}  // namespace
}  // namespace reaper::test

namespace reaper::test {
namespace {

// A comb of 98 walls across a 200 x 8 strip: the way from one end to the
// other winds through more polygons than one path search returns.
TEST(NavLongRouteTest, RoutesLongerThanOneSearchAreWalkedInPieces) {
  Engine engine;
  GameObject::Create("Ground")->AddComponent<NavMeshSurface>()->SetSize({200, 0, 8});
  std::vector<Vec3> walls;
  for (int i = 0; i < 98; ++i) {
    walls.push_back({-98.0f + 2.0f * static_cast<float>(i), 1.0f, (i % 2) ? 1.5f : -1.5f});
    GameObject* w = GameObject::Create("Wall");
    w->GetTransform().SetPosition(walls.back());
    w->AddComponent<NavMeshObstacle>()->SetSize({0.4f, 2, 5});
  }
  NavMesh mesh;
  const NavMeshBuildResult built = mesh.Build(engine.GetScene());
  ASSERT_TRUE(built.Ok());
  ASSERT_GT(built.polygonCount, NavMesh::kMaxPathPolygons);

  NavMeshPath path;
  EXPECT_EQ(mesh.CalculatePath({-99, 0, 0}, {99, 0, 0}, path), NavPathStatus::Partial);

  GameObject* go = GameObject::Create("Walker");
  go->GetTransform().SetPosition({-99, 0, 0});
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->SetSpeed(10.0f);
  ASSERT_TRUE(agent->SetDestination({99, 0, 0}));
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
  bool enteredWall = false;
  int frames = 0;
  for (; frames < 6000; ++frames) {
    engine.Step();
    const Vec3 p = go->GetTransform().Position();
    for (Vec3 w : walls) enteredWall = enteredWall || (std::abs(p.x - w.x) < 0.2f && std::abs(p.z - w.z) < 2.5f);
    if (agent->Velocity() == Vec3::Zero()) break;
  }
  EXPECT_LT(frames, 6000);
  EXPECT_FALSE(enteredWall);
  EXPECT_LT(Flat(go->GetTransform().Position(), {99, 0, 0}), 0.02f);
}

// Beyond the corners it looks ahead at, an agent only knows that the rest of
// its way is at least a straight line to the end: its distance left must lie
// between the straight line and the whole path, be the whole path once the
// corners left fit its look-ahead, and the walk must go all the way.
TEST(NavSlalomTest, APathOfMoreCornersThanTheAgentLooksAheadIsMeasuredAndWalkedToItsEnd) {
  Engine engine;
  GameObject::Create("Ground")->AddComponent<NavMeshSurface>()->SetSize({60, 0, 12});
  for (int i = 0; i < 13; ++i) {
    GameObject* w = GameObject::Create("Wall");
    w->GetTransform().SetPosition({-18.0f + 3.0f * static_cast<float>(i), 1.0f, (i % 2) ? 2.0f : -2.0f});
    w->AddComponent<NavMeshObstacle>()->SetSize({0.4f, 2, 8});
  }
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
  const Vec3 from{-25, 0, 0}, to{25, 0, 0};
  NavMeshPath path;
  ASSERT_EQ(mesh.CalculatePath(from, to, path), NavPathStatus::Complete);
  // The path's points are the start, its turns and the end.
  ASSERT_GT(static_cast<int>(path.corners.size()), NavMeshAgent::kLookAheadCorners + 2);

  GameObject* go = GameObject::Create("Walker");
  go->GetTransform().SetPosition(from);
  auto* agent = go->AddComponent<NavMeshAgent>();
  agent->SetSpeed(10.0f);
  ASSERT_TRUE(agent->SetDestination(to));
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);

  // Checks the distance left against a fresh plan from where the agent stands.
  auto check = [&](const char* when) -> std::size_t {
    NavMeshPath ahead;
    const Vec3 at = go->GetTransform().Position();
    EXPECT_EQ(mesh.CalculatePath(at, to, ahead), NavPathStatus::Complete) << when;
    const auto& c = ahead.corners;
    const float remaining = agent->RemainingDistance();
    EXPECT_GE(remaining, Vec3::Distance(at, to) - 0.01f) << when << ": shorter than the straight line";
    EXPECT_LE(remaining, ahead.Length() + 0.1f) << when << ": longer than the whole way";
    if (c.size() - 1 <= static_cast<std::size_t>(NavMeshAgent::kLookAheadCorners)) {
      EXPECT_NEAR(remaining, ahead.Length(), 0.1f) << when << ": all its corners are in sight";
    }
    return c.size();
  };
  check("at the start");
  float travelled = 0.0f;
  Vec3 last = from;
  bool sawAllCorners = false;
  int frames = 0;
  for (; frames < 1200; ++frames) {
    engine.Step();
    const Vec3 now = go->GetTransform().Position();
    travelled += Vec3::Distance(last, now);
    last = now;
    if (agent->Velocity() == Vec3::Zero()) break;
    if (frames % 10 == 0 &&
        check(("frame " + std::to_string(frames)).c_str()) <= static_cast<std::size_t>(NavMeshAgent::kLookAheadCorners))
      sawAllCorners = true;
  }
  EXPECT_LT(frames, 1200) << "the agent stopped walking";
  EXPECT_TRUE(sawAllCorners);
  EXPECT_LT(Flat(go->GetTransform().Position(), to), agent->StoppingDistance() + 0.02f) << "it arrived";
  EXPECT_NEAR(travelled, path.Length(), 0.02f * path.Length()) << "it walked the planned way";
}

}  // namespace
}  // namespace reaper::test

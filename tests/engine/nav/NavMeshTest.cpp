/*
 * Tests building a navigation mesh from the ground surfaces and obstacles of a scene and then
 * querying it for points, paths and ray hits. Tests on NavWorld start with a mesh already built
 * around one wall; the others create an Engine first and then add their own ground to its scene.
 * After an obstacle is changed, the mesh is built again before it is queried. Expected positions
 * come from the object sizes and the 0.5 agent radius, with slack for the voxel size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "NavTestWorld.h"
#include "engine/nav/NavComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "support/LogCapture.h"

namespace reaper::test {
namespace {

bool OnMesh(const NavMesh& mesh, Vec3 p) {
  NavMeshHit hit;
  return mesh.SamplePosition(p, 0.1f, hit) && Flat(hit.position, p) < 0.05f;
}

// Each case builds a valid mesh, then builds the same NavMesh again from a scene or settings that
// must fail. The earlier mesh has to be gone both from the object and from NavMesh::Current().
TEST(NavMeshBuildTest, FailuresAreReportedAndLeaveNoCurrentMesh) {
  struct Case {
    const char* name;
    std::function<void()> makeScene;
    NavMeshBuildSettings settings;
    NavMeshBuildStatus status;
  };
  auto ground = [](bool active, Vec3 size) {
    GameObject* go = GameObject::Create("Ground");
    go->AddComponent<NavMeshSurface>()->SetSize(size);
    go->SetActive(active);
  };
  NavMeshBuildSettings zeroCells;
  zeroCells.cellSize = 0.0f;
  NavMeshBuildSettings steep;
  steep.agentMaxSlope = 90.0f;
  const Case cases[] = {
      {"empty scene", [] {}, {}, NavMeshBuildStatus::NoGround},
      {"inactive ground",
       [&] {
         ground(false, {20, 0, 20});
       },
       {},
       NavMeshBuildStatus::NoGround},
      {"ground without area",
       [&] {
         ground(true, {20, 0, 0});
       },
       {},
       NavMeshBuildStatus::NoGround},
      {"disabled ground",
       [] { GameObject::Create("Ground")->AddComponent<NavMeshSurface>()->SetEnabled(false); },
       {},
       NavMeshBuildStatus::NoGround},
      {"zero cell size",
       [&] {
         ground(true, {20, 0, 20});
       },
       zeroCells, NavMeshBuildStatus::BadSettings},
      {"slope of 90",
       [&] {
         ground(true, {20, 0, 20});
       },
       steep, NavMeshBuildStatus::BadSettings},
      {"all carved",
       [&] {
         ground(true, {20, 0, 20});
         // The 25 x 25 block reaches 2.5 past each edge of the 20 x 20 ground. Ground was found
         // but none of it is left, which is reported as Empty and not as NoGround.
         GameObject::Create("Block")->AddComponent<NavMeshObstacle>()->SetSize({25, 2, 25});
       },
       {},
       NavMeshBuildStatus::Empty},
  };
  for (const Case& c : cases) {
    Engine engine;
    // A good mesh first: a failed rebuild must not leave it usable.
    GameObject* good = GameObject::Create("Good");
    good->AddComponent<NavMeshSurface>();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok()) << c.name;
    // The good ground has to be gone before the rebuild, or the "empty scene" case would still
    // find something to build on.
    engine.GetScene().DestroyImmediate(*good);
    c.makeScene();

    LogCapture log;
    const NavMeshBuildResult result = mesh.Build(engine.GetScene(), c.settings);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_FALSE(result.Ok()) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NavMesh: build failed")) << c.name << "\n" << log.Dump();
    EXPECT_FALSE(mesh.IsBuilt()) << c.name;
    EXPECT_EQ(NavMesh::Current(), nullptr) << c.name;
    NavMeshHit hit;
    EXPECT_FALSE(mesh.ClosestPoint({0, 0, 0}, hit)) << c.name;
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}, path), NavPathStatus::Invalid) << c.name;
    EXPECT_TRUE(path.corners.empty()) << c.name;
  }
}

// Building a mesh makes it the current one. When `second` is destroyed, Current() becomes null and
// doesn't fall back to `first`, although `first` is still built; it takes another Build to make
// `first` current again.
TEST(NavMeshBuildTest, CurrentMeshIsTheLastBuiltThatIsAlive) {
  Engine engine;
  GameObject::Create("Ground")->AddComponent<NavMeshSurface>();
  NavMesh first;
  ASSERT_TRUE(first.Build(engine.GetScene()).Ok());
  EXPECT_EQ(NavMesh::Current(), &first);
  // The number has to differ after another build, so a holder of an older value can notice the
  // change.
  const std::uint32_t generation = NavMesh::Generation();
  {
    NavMesh second;
    ASSERT_TRUE(second.Build(engine.GetScene()).Ok());
    EXPECT_EQ(NavMesh::Current(), &second);
    EXPECT_NE(NavMesh::Generation(), generation);
  }
  EXPECT_EQ(NavMesh::Current(), nullptr);
  ASSERT_TRUE(first.Build(engine.GetScene()).Ok());
  EXPECT_EQ(NavMesh::Current(), &first);
  first.Clear();
  EXPECT_EQ(NavMesh::Current(), nullptr);
}

// With the 0.5 radius the wall blocks |x| up to 1.0 and |z| up to 6.5, and the mesh ends at 9.5.
// The points keep at least one 0.1 voxel away from these borders, because the built edge can be
// off.
TEST_F(NavWorld, WallAndEdgesAreCarvedWithTheAgentRadius) {
  struct Case {
    Vec3 point;
    bool walkable;
  };
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, false},    // inside the wall
      {{0.9f, 0.0f, 3.0f}, false},    // 0.4 from the wall: closer than the radius
      {{-0.9f, 0.0f, -3.0f}, false},  // the same on the other side
      {{0.0f, 0.0f, 6.3f}, false},    // just past the wall's end
      {{1.2f, 0.0f, 3.0f}, true},     // 0.7 from the wall
      {{0.0f, 0.0f, 6.8f}, true},     // round the end
      {{-5.0f, 0.0f, 0.0f}, true},   {{5.0f, 0.0f, 0.0f}, true},
      {{9.7f, 0.0f, 0.0f}, false},                                  // 0.3 from the ground's edge
      {{9.3f, 0.0f, 9.3f}, true},    {{12.0f, 0.0f, 0.0f}, false},  // off the ground
  };
  for (const Case& c : cases)
    EXPECT_EQ(OnMesh(mesh, c.point), c.walkable) << "(" << c.point.x << ", " << c.point.z << ")";
}

// Blocked routes have to turn round an end of the wall. From (-5, 0) to (5, 0) the way by (-1,
// 6.5) and (1, 6.5) takes about 7.6 + 2 + 7.6 = 17.3 units against 10 straight, well over the
// margin of 1.
TEST_F(NavWorld, PathsGoAroundTheWallAndStraightElsewhere) {
  struct Case {
    Vec3 from, to;
    bool blocked;  // the straight line crosses the wall
  };
  const Case cases[] = {
      {{-5, 0, 0}, {5, 0, 0}, true},  {{5, 0, 0}, {-5, 0, 0}, true},    {{-5, 0, -5}, {5, 0, 5}, true},
      {{-3, 0, 4}, {3, 0, -4}, true}, {{-5, 0, -3}, {-5, 0, 3}, false}, {{-8, 0, 8}, {8, 0, 8}, false},
      {{3, 0, -8}, {3, 0, 8}, false},
  };
  for (const Case& c : cases) {
    NavMeshPath path;
    ASSERT_EQ(mesh.CalculatePath(c.from, c.to, path), NavPathStatus::Complete)
        << "(" << c.from.x << ", " << c.from.z << ") -> (" << c.to.x << ", " << c.to.z << ")";
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(Flat(path.corners.front(), c.from), 0.01f);
    EXPECT_LT(Flat(path.corners.back(), c.to), 0.01f);
    // Each leg is sampled about every 0.02 units against the wall's real footprint, not the one
    // widened by the radius, so corners may lie on the carved edge.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
      EXPECT_FALSE(SegmentCrossesWall(path.corners[i - 1], path.corners[i])) << "segment " << i;
    const float straight = Flat(c.from, c.to);
    if (c.blocked) {
      EXPECT_GT(path.corners.size(), 2u);
      EXPECT_GT(path.Length(), straight + 1.0f);
    } else {
      EXPECT_EQ(path.corners.size(), 2u);
      EXPECT_NEAR(path.Length(), straight, 0.05f);
    }
  }
  // A short hop (inside one polygon): the start and the end; no hop at all: the one point.
  NavMeshPath hop;
  ASSERT_EQ(mesh.CalculatePath({-5, 0, -3}, {-5.3f, 0, -2.6f}, hop), NavPathStatus::Complete);
  ASSERT_EQ(hop.corners.size(), 2u);
  EXPECT_NEAR(hop.Length(), 0.5f, 1e-3f);
  // `hop` still holds two corners from the last call; one corner afterwards shows that
  // CalculatePath replaces the list instead of adding to it.
  ASSERT_EQ(mesh.CalculatePath({-5, 0, -3}, {-5, 0, -3}, hop), NavPathStatus::Complete);
  ASSERT_EQ(hop.corners.size(), 1u);
  EXPECT_LT(Flat(hop.corners[0], {-5, 0, -3}), 1e-4f);
}

// Raycast returns true when the way is blocked, and the hit holds the stopping point. The first
// ray runs from x = -5 to the carved edge at -0.5 - 0.5 = -1.0, a distance of 4.0.
TEST_F(NavWorld, RaycastIsStoppedByTheWallOnly) {
  NavMeshHit hit;
  EXPECT_TRUE(mesh.Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -(kWallHalfX + kRadius), kCell * 1.5f);
  EXPECT_NEAR(hit.distance, 5.0f - kWallHalfX - kRadius, kCell * 1.5f);

  EXPECT_FALSE(mesh.Raycast({-5, 0, -8}, {5, 0, -8}, hit));
  EXPECT_FALSE(hit.hit);
  // Leaving the ground counts as blocked too.
  EXPECT_TRUE(mesh.Raycast({5, 0, -8}, {15, 0, -8}, hit));
  EXPECT_NEAR(hit.position.x, 10.0f - kRadius, kCell * 1.5f);
}

TEST_F(NavWorld, PointsOffTheMeshSnapToTheNearestMeshPoint) {
  struct Case {
    Vec3 query, expected;
  };
  const Case cases[] = {
      {{30, 0, 2}, {10.0f - kRadius, 0, 2}},         // far beyond the edge
      {{-2, 0, -40}, {-2, 0, -10.0f + kRadius}},     // beyond the other edge
      {{0.2f, 0, 2}, {kWallHalfX + kRadius, 0, 2}},  // inside the wall, nearer its right side
      {{3, 5, 3}, {3, 0, 3}},                        // high above the ground
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    ASSERT_TRUE(mesh.ClosestPoint(c.query, hit));
    EXPECT_NEAR(hit.position.x, c.expected.x, kCell * 1.5f) << c.query.x << ", " << c.query.z;
    EXPECT_NEAR(hit.position.z, c.expected.z, kCell * 1.5f) << c.query.x << ", " << c.query.z;
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
  }
  NavMeshHit hit;
  // SamplePosition gives up beyond its distance: from x = 30 the edge at 9.5 is 20.5 away, over
  // the limit of 5, while from 10.5 it is 1.0 away, within 1.5.
  EXPECT_FALSE(mesh.SamplePosition({30, 0, 2}, 5.0f, hit));
  EXPECT_TRUE(mesh.SamplePosition({10.5f, 0, 2}, 1.5f, hit));
}

// Component and object are switched off one at a time, since either is enough to keep the wall out
// of the mesh. The last build, with both on again, shows that the open results came from the
// switches.
TEST_F(NavWorld, DisabledOrInactiveObstaclesAreNotCarved) {
  wallObstacle->SetEnabled(false);
  ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
  EXPECT_TRUE(OnMesh(mesh, {0, 0, 0}));
  wallObstacle->SetEnabled(true);
  wall->SetActive(false);
  ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
  EXPECT_TRUE(OnMesh(mesh, {0, 0, 0}));
  wall->SetActive(true);
  ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
  EXPECT_FALSE(OnMesh(mesh, {0, 0, 0}));
}

// The points are picked so that their answer depends on the change. At 45 degrees the long axis
// runs through (2, 2), and a turn the wrong way would block (2, -2) instead. At half length the
// carved end is 3 + 0.5 = 3.5, between 2.5 and 4.0. The cylinder blocks x up to 5 + 2 + 0.5 = 7.5,
// while a box in its place would end at 6.0 and leave 6.4 open.
TEST_F(NavWorld, TurnedAndRoundObstaclesCarveTheirOwnShape) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    Vec3 blocked, open;
  };
  const Case cases[] = {
      {"wall turned 90 degrees",
       [&] {
         wall->GetTransform().SetEulerAngles({0, 90, 0});
       },
       {3, 0, 0},
       {0.2f, 0, 3}},
      {"wall turned 45 degrees",
       [&] {
         wall->GetTransform().SetEulerAngles({0, 45, 0});
       },
       {2, 0, 2},
       {2, 0, -2}},
      {"wall scaled to half length",
       [&] {
         wall->GetTransform().SetLocalScale({1, 1, 0.5f});
       },
       {0, 0, 2.5f},
       {0, 0, 4.0f}},
      {"cylinder of radius 2",
       [&] {
         wallObstacle->SetShape(NavMeshObstacle::Shape::Cylinder);
         wallObstacle->SetRadius(2.0f);
         wall->GetTransform().SetPosition({5, 1, 5});
       },
       {6.4f, 0, 5},
       {7.8f, 0, 5}},
  };
  for (const Case& c : cases) {
    // All cases share the fixture's wall, so the transform and shape of the last case are undone
    // first. The radius needs no reset because only the final case sets it.
    wall->GetTransform().SetPosition({0, 1, 0});
    wall->GetTransform().SetEulerAngles({0, 0, 0});
    wall->GetTransform().SetLocalScale({1, 1, 1});
    wallObstacle->SetShape(NavMeshObstacle::Shape::Box);
    c.arrange();
    ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok()) << c.name;
    EXPECT_FALSE(OnMesh(mesh, c.blocked)) << c.name;
    EXPECT_TRUE(OnMesh(mesh, c.open)) << c.name;
  }
}

TEST(NavMeshBuildTest, GroundsAtDifferentHeightsJoinOnlyWithinTheClimb) {
  struct Case {
    float platformHeight;
    bool joined;
  };
  for (const Case& c : {Case{0.3f, true}, Case{1.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "platform at " << c.platformHeight);
    Engine engine;
    GameObject* low = GameObject::Create("Low");
    low->GetTransform().SetPosition({-5, 0, 0});
    low->AddComponent<NavMeshSurface>()->SetSize({10, 0, 10});
    // A raised box whose top face is the platform.
    GameObject* high = GameObject::Create("High");
    // The box is centred at half its height, so it stands on y = 0 with its top at the platform
    // height: for 0.3 the centre is at 0.15.
    high->GetTransform().SetPosition({5, c.platformHeight / 2, 0});
    high->AddComponent<NavMeshSurface>()->SetSize({10, c.platformHeight, 10});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
    NavMeshHit hit;
    ASSERT_TRUE(mesh.ClosestPoint({5, 0, 0}, hit));
    EXPECT_NEAR(hit.position.y, c.platformHeight, 0.03f);
    NavMeshPath path;
    EXPECT_EQ(mesh.CalculatePath({-5, 0, 0}, {5, c.platformHeight, 0}, path),
              c.joined ? NavPathStatus::Complete : NavPathStatus::Partial);

    GameObject* go = GameObject::Create("Walker");
    go->GetTransform().SetPosition({-5, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({5, c.platformHeight, 0}));
    for (int i = 0; i < 300; ++i) engine.Step();
    const Vec3 end = go->GetTransform().Position();
    if (c.joined) {
      EXPECT_LT(Flat(end, {5, 0, 0}), 0.02f);
      EXPECT_NEAR(end.y, c.platformHeight, 0.03f);
    } else {
      // Stopped at the foot of the ledge, on the low ground.
      EXPECT_LT(end.x, 0.0f);
      EXPECT_NEAR(end.y, 0.0f, 0.03f);
      EXPECT_EQ(agent->PathStatus(), NavPathStatus::Partial);
    }
  }
}

TEST(NavMeshBuildTest, OversizedGroundIsBuiltWithCoarserCells) {
  Engine engine;
  GameObject::Create("Ground")->AddComponent<NavMeshSurface>()->SetSize({300, 0, 300});
  NavMeshBuildSettings settings;
  // At the 0.1 voxel that NavTestWorld.h expects, 300 units would need 3000 cells along one side,
  // far over 256. The build has to enlarge the cells and warn, not fail.
  settings.maxGridCells = 256;
  LogCapture log;
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(engine.GetScene(), settings).Ok());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cells of")) << log.Dump();
  NavMeshPath path;
  EXPECT_EQ(mesh.CalculatePath({-140, 0, -140}, {140, 0, 140}, path), NavPathStatus::Complete);
}

TEST(NavTemplateTest, TemplatesDeclareGroundObstaclesAndAgents) {
  RegisterNavComponents();
  Engine engine;
  const Template world("test/NavWorld", nlohmann::json::parse(R"({
    "name": "World",
    "children": [
      {"name": "Ground", "position": [0, 0, 0],
       "components": [{"type": "NavMeshSurface", "size": [20, 0, 20]}]},
      {"name": "Rock", "position": [4, 0, 4], "scale": [2, 1, 2],
       "components": [{"type": "NavMeshObstacle", "shape": "Cylinder", "radius": 1, "height": 2}]},
      {"name": "Crate", "position": [-4, 0, 4], "rotation": [0, 45, 0],
       "components": [{"type": "NavMeshObstacle", "shape": "Box", "center": [0, 1, 0], "size": [2, 2, 2]}]},
      {"name": "Walker", "position": [-4, 0, -4],
       "components": [{"type": "NavMeshAgent", "speed": 6, "angularSpeed": 360, "acceleration": 10,
                       "stoppingDistance": 0.25, "radius": 0.3, "height": 1.5, "baseOffset": 0.1}]},
      {"name": "Broken",
       "components": [{"type": "NavMeshAgent", "speed": -2, "stoppingDistance": "far", "center": 1},
                      {"type": "NavMeshObstacle", "shape": "Sphere", "size": [1, 2]}]}
    ]
  })"));
  // The values are read by Instantiate, not by the Template constructor, so capturing from here on
  // still gets the errors about "Broken".
  LogCapture log;
  GameObject* root = engine.GetScene().Instantiate(world);
  ASSERT_NE(root, nullptr);

  auto* walker = root->GetTransform().Find("Walker")->GetGameObject().GetComponent<NavMeshAgent>();
  ASSERT_NE(walker, nullptr);
  EXPECT_FLOAT_EQ(walker->Speed(), 6.0f);
  EXPECT_FLOAT_EQ(walker->AngularSpeed(), 360.0f);
  EXPECT_FLOAT_EQ(walker->Acceleration(), 10.0f);
  EXPECT_FLOAT_EQ(walker->StoppingDistance(), 0.25f);
  EXPECT_FLOAT_EQ(walker->Radius(), 0.3f);
  EXPECT_FLOAT_EQ(walker->Height(), 1.5f);
  EXPECT_FLOAT_EQ(walker->BaseOffset(), 0.1f);

  // Bad values are named in the log and leave the defaults.
  GameObject& broken = root->GetTransform().Find("Broken")->GetGameObject();
  // An agent on no object supplies the defaults, so the checks below hold no copies of their
  // numbers.
  const NavMeshAgent defaults;
  EXPECT_FLOAT_EQ(broken.GetComponent<NavMeshAgent>()->Speed(), defaults.Speed());
  EXPECT_FLOAT_EQ(broken.GetComponent<NavMeshAgent>()->StoppingDistance(), defaults.StoppingDistance());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"speed\"")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"stoppingDistance\"")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"shape\"")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"size\"")) << log.Dump();
  EXPECT_EQ(broken.GetComponent<NavMeshObstacle>()->GetShape(), NavMeshObstacle::Shape::Box);
  EXPECT_EQ(broken.GetComponent<NavMeshObstacle>()->Size(), Vec3::One());
  broken.SetActive(false);  // its default 1 x 1 box would carve the origin

  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
  // The rock is scaled to radius 2; the radius adds 0.5.
  EXPECT_FALSE(OnMesh(mesh, {4, 0, 4}));
  EXPECT_FALSE(OnMesh(mesh, {6.2f, 0, 4}));
  EXPECT_TRUE(OnMesh(mesh, {6.8f, 0, 4}));
  // The crate's corner points along x after the 45 degree turn: 1.41 out, plus the radius.
  EXPECT_FALSE(OnMesh(mesh, {-4 + 1.7f, 0, 4}));
  EXPECT_TRUE(OnMesh(mesh, {-4 + 2.2f, 0, 4}));
  EXPECT_TRUE(OnMesh(mesh, {0, 0, 0}));

  // The walker stands on the mesh and walks.
  ASSERT_TRUE(walker->SetDestination({4, 0, -4}));
  for (int i = 0; i < 120; ++i) engine.Step();
  EXPECT_LT(Flat(walker->GetTransform().Position(), {4, 0, -4}), 0.25f + 0.02f);
  // The object was placed at y = 0 and ends at 0.1, because the base offset lifts it above the
  // mesh.
  EXPECT_NEAR(walker->GetTransform().Position().y, 0.1f, 0.03f);
}

}  // namespace
}  // namespace reaper::test

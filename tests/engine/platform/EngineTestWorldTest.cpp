#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DoorSensor.h"
#include "EngineTestWorld.h"
#include "ParticleStopCounter.h"
#include "PointWalker.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "support/LogCapture.h"

namespace reaper::test {
namespace {

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Horizontal distance from `p` to an obstacle's footprint (0 inside).
float Clearance(const NavMeshObstacle& o, Vec3 p) {
  if (o.GetShape() == NavMeshObstacle::Shape::Cylinder) {
    Vec3 base;
    float radius = 0, height = 0;
    o.WorldCylinder(base, radius, height);
    return std::max(0.0f, Flat(p, base) - radius);
  }
  std::vector<Vec3> polygon;
  float bottom = 0, top = 0;
  o.WorldFootprint(polygon, bottom, top);
  // The test world's boxes stand square to the axes: their footprint is its bounds.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (Vec3 v : polygon) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
  }
  const float dx = std::max({0.0f, minX - p.x, p.x - maxX});
  const float dz = std::max({0.0f, minZ - p.z, p.z - maxZ});
  return std::hypot(dx, dz);
}

// How far a sphere's surface is outside a box square to the axes (negative: overlapping).
float Gap(const WorldShape& sphere, const WorldShape& box) {
  const Vec3 d{std::max(0.0f, std::abs(sphere.center.x - box.center.x) - box.halfExtents.x),
               std::max(0.0f, std::abs(sphere.center.y - box.center.y) - box.halfExtents.y),
               std::max(0.0f, std::abs(sphere.center.z - box.center.z) - box.halfExtents.z)};
  return d.Magnitude() - sphere.radius;
}

// One frame of the world, as the test sees it after the step.
struct Sample {
  double time = 0;
  int inside = 0;       // the sensor's count
  int overlapping = 0;  // agents whose collider overlaps the sensor's box, from where they stand
  bool onEdge = false;  // an agent within rounding of the sensor's boundary
  bool open = false;    // the door animator's bool
  std::string state;
  float angle = 0;  // the hinge's turn from closed, degrees
  Vec3 leaf;        // the door leaf's centre
  std::size_t particles = 0;
  bool burstPlaying = false;
  int stops = 0;
};

// The engine test world headless, at the fixed 1/60 s step.
class EngineTestWorldRun : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(REAPER_ASSETS_DIR);
    world = std::make_unique<EngineTestWorld>(engine);
    ASSERT_EQ(world->Error(), "");
    walkers = {world->blue, world->yellow, world->white};
    for (PointWalker* w : walkers) agentColliders.push_back(w->GetGameObject().GetComponent<SphereCollider>());
    sensorBox = world->sensor->GetGameObject().GetComponent<BoxCollider>();
    ASSERT_NE(sensorBox, nullptr);
    world->root->GetComponentsInChildren(obstacles);
    ASSERT_EQ(obstacles.size(), 4u);
  }
  void TearDown() override { world.reset(); }

  // Steps `seconds` of game time, sampling every frame; also checks that no
  // agent ever stands in an obstacle or closer to it than the mesh allows.
  std::vector<Sample> Run(double seconds) {
    std::vector<Sample> samples;
    const int frames = static_cast<int>(std::lround(seconds / Engine::kFixedStep));
    for (int i = 0; i < frames; ++i) {
      engine.Step();
      Sample s;
      s.time = Time::Now();
      s.inside = world->sensor->Inside();
      const WorldShape box = sensorBox->ComputeWorldShape();
      for (SphereCollider* c : agentColliders) {
        const float gap = Gap(c->ComputeWorldShape(), box);
        s.overlapping += gap <= 0.0f ? 1 : 0;
        s.onEdge = s.onEdge || std::abs(gap) < 1e-3f;
      }
      s.open = world->door->GetBool("Open");
      s.state = world->door->CurrentStateName();
      s.angle = Quat::Angle(world->hinge->LocalRotation(), Quat::Identity());
      s.leaf = world->leaf->Position();
      s.particles = world->burst->ParticleCount();
      s.burstPlaying = world->burst->IsPlaying();
      s.stops = world->burstStops->Stops();
      samples.push_back(s);
      for (PointWalker* w : walkers)
        for (const NavMeshObstacle* o : obstacles) {
          const float clearance = Clearance(*o, w->GetTransform().Position());
          if (clearance < 0.5f - 0.15f)  // the build's agent radius, less a cell and a half
            ADD_FAILURE() << w->GetGameObject().Name() << " came within " << clearance << " of "
                          << o->GetGameObject().Name() << " at " << s.time << " s";
        }
    }
    return samples;
  }

  LogCapture log;
  Engine engine;
  std::unique_ptr<EngineTestWorld> world;
  std::vector<PointWalker*> walkers;
  std::vector<SphereCollider*> agentColliders;
  BoxCollider* sensorBox = nullptr;
  std::vector<NavMeshObstacle*> obstacles;
};

TEST_F(EngineTestWorldRun, EveryAgentReachesItsPointsInTurn) {
  Run(6.0);
  for (PointWalker* w : walkers) {
    SCOPED_TRACE(w->GetGameObject().Name());
    const auto* agent = w->GetGameObject().GetComponent<NavMeshAgent>();
    const auto& arrivals = w->Arrivals();
    ASSERT_EQ(arrivals.size(), w->Points().size());
    EXPECT_TRUE(w->Finished());
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
      EXPECT_EQ(arrivals[i].point, static_cast<int>(i));
      // Arrived at the point itself, not at the nearest reachable spot short of it.
      EXPECT_LE(Flat(arrivals[i].position, w->Points()[i]), agent->StoppingDistance() + w->Tolerance() + 0.01f);
      if (i > 0) {
        EXPECT_GT(arrivals[i].time, arrivals[i - 1].time);
      }
    }
    // Standing at the last point since.
    EXPECT_LE(Flat(w->GetTransform().Position(), w->Points().back()), agent->StoppingDistance() + w->Tolerance());
    EXPECT_EQ(agent->Velocity(), Vec3::Zero());
  }
  // The blue and yellow agents crossed the wall (z = 2), which they can only do through the doorway.
  EXPECT_LT(world->blue->Arrivals()[0].position.z, 2.0f);
  EXPECT_GT(world->blue->Arrivals()[1].position.z, 2.0f);
  EXPECT_GT(world->yellow->Arrivals()[0].position.z, 2.0f);
  EXPECT_LT(world->yellow->Arrivals()[1].position.z, 2.0f);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "")) << log.Dump();
}

TEST_F(EngineTestWorldRun, DoorOpensWhileAnAgentIsInsideAndClosesAfterTheLastLeaves) {
  engine.SetDraws(true);  // the leaf's swing is a pose: only drawn frames write it
  const Vec3 closedLeaf = world->leaf->Position();
  const std::vector<Sample> samples = Run(6.0);

  // The sensor's count follows the agents' overlaps with it, frame by frame.
  for (const Sample& s : samples)
    if (!s.onEdge) {
      ASSERT_EQ(s.inside, s.overlapping) << "at " << s.time << " s";
    }
  EXPECT_EQ(world->sensor->Entries(), 2) << "the white agent stays behind the wall";
  EXPECT_EQ(world->sensor->MostInside(), 2) << "the two agents were in the doorway together";

  const auto firstIn = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.inside > 0; });
  ASSERT_NE(firstIn, samples.end());
  const auto lastOut = std::find_if(firstIn, samples.end(), [](const Sample& s) { return s.inside == 0; });
  ASSERT_NE(lastOut, samples.end());
  const auto bothIn = std::find_if(firstIn, samples.end(), [](const Sample& s) { return s.inside == 2; });
  ASSERT_LT(bothIn, lastOut);
  const auto oneLeft = std::find_if(bothIn, samples.end(), [](const Sample& s) { return s.inside < 2; });
  ASSERT_LT(oneLeft, lastOut) << "one agent left while the other was still inside";

  // Shut until the first agent comes in.
  for (auto s = samples.begin(); s != firstIn; ++s) {
    ASSERT_EQ(s->state, "Closed") << "at " << s->time << " s";
    ASSERT_LT(s->angle, 0.01f);
  }
  // The animator sees the bool on its next step, and then swings the door 90 degrees in half a second.
  EXPECT_TRUE(firstIn->open);
  EXPECT_EQ((firstIn + 1)->state, "Open");
  const auto swung = firstIn + 1 + 30;
  ASSERT_LT(swung, lastOut);
  EXPECT_LT((firstIn + 15)->angle, 89.0f) << "the door swings, it does not jump";
  EXPECT_GT((firstIn + 15)->angle, 30.0f);
  EXPECT_NEAR(swung->angle, 90.0f, 0.1f);
  // Open towards the camera: the leaf's centre swings from the doorway to beside it.
  EXPECT_NEAR(swung->leaf.x, closedLeaf.x - 1.0f, 0.01f);
  EXPECT_NEAR(swung->leaf.z, closedLeaf.z - 1.0f, 0.01f);
  // It stays open while anyone is inside, also after the first agent has gone through.
  for (auto s = swung; s != lastOut; ++s) {
    ASSERT_EQ(s->state, "Open") << "at " << s->time << " s";
    ASSERT_NEAR(s->angle, 90.0f, 0.1f);
  }

  // The last one out: it swings shut over half a second and stays shut.
  EXPECT_FALSE(lastOut->open);
  EXPECT_EQ((lastOut + 1)->state, "Closing");
  EXPECT_GT((lastOut + 15)->angle, 1.0f);
  EXPECT_LT((lastOut + 15)->angle, 60.0f);
  ASSERT_LT(lastOut + 32, samples.end() - 1);
  for (auto s = lastOut + 32; s != samples.end(); ++s) {
    ASSERT_EQ(s->state, "Closed") << "at " << s->time << " s";
    ASSERT_LT(s->angle, 0.01f);
  }
  EXPECT_NEAR(world->leaf->Position().x, closedLeaf.x, 1e-4f);
  EXPECT_NEAR(world->leaf->Position().z, closedLeaf.z, 1e-4f);
}

// A pooled character switched off in the doorway hears no exit of its own
// making: the contact must end from its collider going away, or the door
// would stay open for an agent that is no longer there.
TEST_F(EngineTestWorldRun, AgentsSwitchedOffInTheDoorwayLetTheDoorClose) {
  for (int i = 0; i < 600 && world->sensor->Inside() < 2; ++i) engine.Step();
  ASSERT_EQ(world->sensor->Inside(), 2);
  world->yellow->GetGameObject().SetActive(false);
  EXPECT_EQ(world->sensor->Inside(), 1);
  EXPECT_TRUE(world->door->GetBool("Open"));
  world->blue->GetGameObject().SetActive(false);
  EXPECT_EQ(world->sensor->Inside(), 0);
  EXPECT_FALSE(world->door->GetBool("Open"));
  const std::vector<Sample> samples = Run(1.0);
  EXPECT_EQ(samples.front().state, "Closing");
  EXPECT_EQ(samples.back().state, "Closed");
  EXPECT_LT(samples.back().angle, 0.01f);
  EXPECT_EQ(world->sensor->Entries(), 2);
}

TEST_F(EngineTestWorldRun, BurstPlaysWhenTheBlueAgentArrivesAndReportsStoppedOnce) {
  const std::vector<Sample> samples = Run(6.0);
  ASSERT_EQ(world->blue->Arrivals().size(), 2u);
  const double arrived = world->blue->Arrivals()[1].time;

  const auto played = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.particles > 0; });
  ASSERT_NE(played, samples.end());
  EXPECT_NEAR(played->time, arrived, 1e-6) << "the burst plays on the frame of the arrival";
  EXPECT_EQ(played->particles, 40u);
  EXPECT_EQ(played->stops, 0);

  const auto stopped = std::find_if(played, samples.end(), [](const Sample& s) { return s.stops > 0; });
  ASSERT_NE(stopped, samples.end());
  // The report comes with the last particle's death (lifetimes 0.5 to 0.7 s), not before.
  EXPECT_EQ(stopped->particles, 0u);
  EXPECT_GT((stopped - 1)->particles, 0u);
  EXPECT_GE(stopped->time - arrived, 0.5 - 1e-6);
  EXPECT_LE(stopped->time - arrived, 0.7 + 2 * Engine::kFixedStep);
  EXPECT_DOUBLE_EQ(world->burstStops->LastStop(), stopped->time);
  // Once, and nothing plays again while the agent stands at its last point.
  EXPECT_EQ(samples.back().stops, 1);
  EXPECT_LT(stopped->time + 1.0, samples.back().time);
  for (auto s = stopped; s != samples.end(); ++s) {
    ASSERT_EQ(s->particles, 0u);
    ASSERT_FALSE(s->burstPlaying);
  }
}

}  // namespace
}  // namespace reaper::test

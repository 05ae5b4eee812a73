#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"

namespace reaper::test {

// The wall of NavWorld: x in [-0.5, 0.5], z in [-6, 6].
inline constexpr float kWallHalfX = 0.5f;
inline constexpr float kWallHalfZ = 6.0f;
// The build's agent radius, and the voxel size that edges may be off by.
inline constexpr float kRadius = 0.5f;
inline constexpr float kCell = 0.1f;

inline bool InsideWall(Vec3 p) { return std::abs(p.x) < kWallHalfX && std::abs(p.z) < kWallHalfZ; }
// Horizontal distance from `p` to the wall's footprint (0 inside).
inline float WallClearance(Vec3 p) {
  const float dx = std::max(0.0f, std::abs(p.x) - kWallHalfX);
  const float dz = std::max(0.0f, std::abs(p.z) - kWallHalfZ);
  return std::sqrt(dx * dx + dz * dz);
}
inline float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Whether the straight segment a-b passes through the wall's footprint.
inline bool SegmentCrossesWall(Vec3 a, Vec3 b) {
  const int steps = static_cast<int>(Vec3::Distance(a, b) / 0.02f) + 1;
  for (int i = 0; i <= steps; ++i)
    if (InsideWall(Vec3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(steps)))) return true;
  return false;
}

// Ground of 20 x 20 around the origin with a wall across the middle: x in
// [-0.5, 0.5], z in [-6, 6]. A (-5, 0, 0) and B (5, 0, 0) face each other
// through the wall; the way round passes its ends at z = +-6.
class NavWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<NavMeshSurface>()->SetSize({20.0f, 0.0f, 20.0f});
    wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    wallObstacle = wall->AddComponent<NavMeshObstacle>();
    wallObstacle->SetSize({2.0f * kWallHalfX, 2.0f, 2.0f * kWallHalfZ});
    ASSERT_TRUE(mesh.Build(engine.GetScene()).Ok());
  }

  NavMeshAgent* MakeAgent(const std::string& name, Vec3 at, float speed = 3.5f) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->SetSpeed(speed);
    return agent;
  }

  Engine engine;
  NavMesh mesh;
  GameObject* wall = nullptr;
  NavMeshObstacle* wallObstacle = nullptr;
};

}  // namespace reaper::test

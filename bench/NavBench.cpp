// Navigation: the cost of a frame of walking agents, of agents that re-aim
// every frame (chasers and followers), and of building the mesh.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {

constexpr float kHalfGround = 20.0f;  // a 40 x 40 ground
constexpr int kObstacles = 16;

// Ground with boxes and pillars scattered by a fixed seed.
void MakeWorld(Random& random) {
  GameObject::Create("Ground")->AddComponent<NavMeshSurface>()->SetSize({2 * kHalfGround, 0, 2 * kHalfGround});
  for (int i = 0; i < kObstacles; ++i) {
    GameObject* go = GameObject::Create("Obstacle");
    go->GetTransform().SetPosition({random.Range(-15.0f, 15.0f), 1.0f, random.Range(-15.0f, 15.0f)});
    go->GetTransform().SetEulerAngles({0, random.Range(0.0f, 90.0f), 0});
    auto* o = go->AddComponent<NavMeshObstacle>();
    if (i % 3 == 0) {
      o->SetShape(NavMeshObstacle::Shape::Cylinder);
      o->SetRadius(random.Range(0.5f, 1.5f));
    } else {
      o->SetSize({random.Range(1.0f, 6.0f), 2.0f, random.Range(0.5f, 2.0f)});
    }
  }
}

Vec3 RandomPoint(Random& random) {
  return {random.Range(-kHalfGround, kHalfGround), 0.0f, random.Range(-kHalfGround, kHalfGround)};
}

std::vector<NavMeshAgent*> MakeAgents(const NavMesh& mesh, Random& random, int count) {
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    NavMeshHit hit;
    if (!mesh.ClosestPoint(RandomPoint(random), hit)) break;
    GameObject* go = GameObject::Create("Agent");
    go->GetTransform().SetPosition(hit.position);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->SetSpeed(random.Range(2.0f, 5.0f));
    agent->SetStoppingDistance(0.2f);
    agent->SetDestination(RandomPoint(random));
    agents.push_back(agent);
  }
  return agents;
}

// 100 agents walking between random points; an agent that arrives is sent on.
// One iteration is one frame.
void BM_NavAgentsWalking(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Engine engine;
  Random random(42);
  MakeWorld(random);
  NavMesh mesh;
  if (!mesh.Build(engine.GetScene()).Ok()) {
    state.SkipWithError("the bench world did not build");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  std::vector<NavMeshAgent*> agents = MakeAgents(mesh, random, count);
  long long replans = 0;
  const AllocationCounter allocations;
  for (auto _ : state) {
    engine.Step();
    for (NavMeshAgent* a : agents)
      if (a->RemainingDistance() <= a->StoppingDistance() + 0.01f) {
        a->SetDestination(RandomPoint(random));
        ++replans;
      }
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["allocs/frame"] = allocations.PerIteration(state);
  state.counters["arrivals/frame"] =
      benchmark::Counter(static_cast<double>(replans) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NavAgentsWalking)->Arg(100)->Unit(benchmark::kMicrosecond);

// 100 agents that each get a new destination every frame (a chase, or a
// ghost following its reaper), so every frame plans 100 paths.
void BM_NavAgentsReplanningEveryFrame(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Engine engine;
  Random random(7);
  MakeWorld(random);
  NavMesh mesh;
  if (!mesh.Build(engine.GetScene()).Ok()) {
    state.SkipWithError("the bench world did not build");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  std::vector<NavMeshAgent*> agents = MakeAgents(mesh, random, count);
  std::vector<Vec3> targets;
  for (int i = 0; i < 64; ++i) targets.push_back(RandomPoint(random));
  std::size_t next = 0;
  const AllocationCounter allocations;
  for (auto _ : state) {
    for (NavMeshAgent* a : agents) {
      a->SetDestination(targets[next]);
      next = (next + 1) % targets.size();
    }
    engine.Step();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["allocs/frame"] = allocations.PerIteration(state);
}
BENCHMARK(BM_NavAgentsReplanningEveryFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

// Building the 40 x 40 world with its obstacles, as when a world loads.
void BM_NavMeshBuild(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Engine engine;
  Random random(42);
  MakeWorld(random);
  NavMesh mesh;
  int polygons = 0;
  for (auto _ : state) {
    const NavMeshBuildResult result = mesh.Build(engine.GetScene());
    if (!result.Ok()) {
      state.SkipWithError("the bench world did not build");
      return;
    }
    polygons = result.polygonCount;
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reaper

// Navigation on the engine test world's ground: the cost of a frame of
// walking agents, of agents that re-aim every frame at random points, of
// files of followers that re-aim every frame at their leader, and of building
// the mesh.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace reaper {
namespace {

// The engine test world's ground and obstacles (tests/assets/EngineTestWorld.json):
// a 20 x 20 ground split by a wall with one doorway, a crate and a pillar. Only
// the navigation components are kept: the rest of the test world (cameras,
// meshes, its walking and door components) belongs to the tests.
nlohmann::json NavOnly(const nlohmann::json& node) {
  nlohmann::json out = nlohmann::json::object();
  for (const char* key : {"name", "position", "rotation", "scale", "active"})
    if (node.contains(key)) out[key] = node[key];
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : node.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "NavMeshSurface" || c.value("type", "") == "NavMeshObstacle") components.push_back(c);
  out["components"] = components;
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : node.value("children", nlohmann::json::array())) children.push_back(NavOnly(child));
  out["children"] = children;
  return out;
}

bool LoadTestWorld(Engine& engine) {
  RegisterNavComponents();
  std::ifstream in(std::string(REAPER_ASSETS_DIR) + "/../tests/assets/EngineTestWorld.json");
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json world = nlohmann::json::parse(text.str(), nullptr, false);
  if (world.is_discarded()) return false;
  return engine.GetScene().Instantiate(Template("EngineTestWorld", NavOnly(world))) != nullptr;
}

// A larger ground (40 x 40) with boxes and pillars scattered by a fixed seed, for the build cost.
constexpr float kHalfScattered = 20.0f;
constexpr int kObstacles = 16;
void MakeScatteredWorld(Random& random) {
  GameObject::Create("Ground")->AddComponent<NavMeshSurface>()->SetSize({2 * kHalfScattered, 0, 2 * kHalfScattered});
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

// A point anywhere over the built mesh's ground; agents snap it to the mesh.
Vec3 RandomPoint(const NavMesh& mesh, Random& random) {
  return {random.Range(mesh.BoundsMin().x, mesh.BoundsMax().x), 0.0f,
          random.Range(mesh.BoundsMin().z, mesh.BoundsMax().z)};
}

std::vector<NavMeshAgent*> MakeAgents(const NavMesh& mesh, Random& random, int count) {
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < count; ++i) {
    NavMeshHit hit;
    if (!mesh.ClosestPoint(RandomPoint(mesh, random), hit)) break;
    GameObject* go = GameObject::Create("Agent");
    go->GetTransform().SetPosition(hit.position);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->SetSpeed(random.Range(2.0f, 5.0f));
    agent->SetStoppingDistance(0.2f);
    agent->SetDestination(RandomPoint(mesh, random));
    agents.push_back(agent);
  }
  return agents;
}

// The engine test world with its mesh built and state.range(0) agents
// walking on it: what both agent benchmarks start from.
struct AgentWorld {
  Engine engine;
  NavMesh mesh;
  Random random;
  std::vector<NavMeshAgent*> agents;

  explicit AgentWorld(std::uint64_t seed) : random(seed) {}
  bool SetUp(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    if (!LoadTestWorld(engine) || !mesh.Build(engine.GetScene()).Ok()) {
      state.SkipWithError("the engine test world did not load or build");
      return false;
    }
    agents = MakeAgents(mesh, random, static_cast<int>(state.range(0)));
    return true;
  }
};

// 100 agents walking between random points; an agent that arrives is sent on.
// One iteration is one frame.
void BM_NavAgentsWalking(benchmark::State& state) {
  AgentWorld world(42);
  if (!world.SetUp(state)) return;
  auto& [engine, mesh, random, agents] = world;
  const int count = static_cast<int>(state.range(0));
  long long replans = 0;
  const AllocationCounter allocations;
  for (auto _ : state) {
    engine.Step();
    for (NavMeshAgent* a : agents)
      if (a->RemainingDistance() <= a->StoppingDistance() + 0.01f) {
        a->SetDestination(RandomPoint(mesh, random));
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
  AgentWorld world(7);
  if (!world.SetUp(state)) return;
  auto& [engine, mesh, random, agents] = world;
  const int count = static_cast<int>(state.range(0));
  std::vector<Vec3> targets;
  for (int i = 0; i < 64; ++i) targets.push_back(RandomPoint(mesh, random));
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

// state.range(0) agents in files: every tenth one leads, walking between
// random points, and the nine behind it aim every frame at their places in
// its file (1.25 apart behind its back), as ghosts follow their reaper.
void BM_NavAgentsFollowing(benchmark::State& state) {
  AgentWorld world(11);
  if (!world.SetUp(state)) return;
  auto& [engine, mesh, random, agents] = world;
  constexpr int kFile = 10;
  const int count = static_cast<int>(agents.size());
  auto aim = [&](int i) {
    const Transform& leader = agents[static_cast<std::size_t>(i - i % kFile)]->GetTransform();
    return leader.Position() - leader.Forward() * (1.25f * static_cast<float>(i % kFile));
  };
  // The files form up before the count starts.
  for (int f = 0; f < 120; ++f) {
    for (int i = 0; i < count; ++i)
      if (i % kFile != 0) agents[static_cast<std::size_t>(i)]->SetDestination(aim(i));
    engine.Step();
  }
  const AllocationCounter allocations;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      NavMeshAgent* a = agents[static_cast<std::size_t>(i)];
      if (i % kFile != 0)
        a->SetDestination(aim(i));
      else if (a->RemainingDistance() <= a->StoppingDistance() + 0.01f)
        a->SetDestination(RandomPoint(mesh, random));
    }
    engine.Step();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["allocs/frame"] = allocations.PerIteration(state);
}
BENCHMARK(BM_NavAgentsFollowing)->Arg(100)->Unit(benchmark::kMicrosecond);

// Building a world's mesh, as when it loads: the engine test world (0) and
// the larger scattered one (1).
void BM_NavMeshBuild(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning);
  Engine engine;
  Random random(42);
  if (state.range(0) == 0) {
    if (!LoadTestWorld(engine)) {
      state.SkipWithError("the engine test world did not load");
      return;
    }
  } else {
    MakeScatteredWorld(random);
  }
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
BENCHMARK(BM_NavMeshBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace reaper

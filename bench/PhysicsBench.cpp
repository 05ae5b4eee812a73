// Physics and animation per frame: trigger contacts of walking characters
// against door triggers, ray casts of taps, particle and animator steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/base/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerSystem.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {

constexpr float kHalfField = 20.0f;

// `walkers` sphere colliders spread over a 40 x 40 field and ten box door
// triggers across it.
std::vector<GameObject*> MakeField(Random& random, int walkers) {
  for (int i = 0; i < 10; ++i) {
    GameObject* door = GameObject::Create("Door");
    door->GetTransform().SetPosition({-18.0f + 4.0f * static_cast<float>(i), 0, 0});
    auto* box = door->AddComponent<BoxCollider>();
    box->SetSize({2, 3, 0.5f});
    box->SetIsTrigger(true);
  }
  std::vector<GameObject*> out;
  for (int i = 0; i < walkers; ++i) {
    GameObject* go = GameObject::Create("Walker");
    go->GetTransform().SetPosition({random.Range(-kHalfField, kHalfField), 0, random.Range(-kHalfField, kHalfField)});
    go->AddComponent<SphereCollider>()->SetRadius(0.4f);
    out.push_back(go);
  }
  return out;
}

void BM_TriggerStep(benchmark::State& state) {
  Engine engine;
  Random random(7);
  std::vector<GameObject*> walkers = MakeField(random, static_cast<int>(state.range(0)));
  TriggerSystem triggers;
  float t = 0;
  triggers.Step();
  AllocationCounter allocations;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    // Everyone walks along Z back and forth through the door line.
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      Vec3 p = walkers[i]->GetTransform().Position();
      p.z = std::sin(t + static_cast<float>(i)) * kHalfField;
      walkers[i]->GetTransform().SetPosition(p);
    }
    triggers.Step();
  }
  state.counters["contacts"] = static_cast<double>(triggers.ContactCount());
  state.counters["allocs/iter"] = allocations.PerIteration(state);
}
BENCHMARK(BM_TriggerStep)->Arg(50)->Arg(200)->Arg(800);

void BM_Raycast(benchmark::State& state) {
  Engine engine;
  Random random(11);
  MakeField(random, static_cast<int>(state.range(0)));
  int hits = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    const Vec3 target{random.Range(-kHalfField, kHalfField), 0, random.Range(-kHalfField, kHalfField)};
    const Vec3 eye{0, 25, -30};
    RaycastHit hit;
    hits += Physics::Raycast(Ray(eye, target - eye), 1000.0f, Physics::kAllLayers, hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.counters["allocs/iter"] = allocations.PerIteration(state);
}
BENCHMARK(BM_Raycast)->Arg(50)->Arg(200)->Arg(800);

// Twenty looping effects of 100 particles each, one frame per iteration.
void BM_ParticleFrame(benchmark::State& state) {
  Engine engine;
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 20; ++i) {
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->SetEmissionRate(100);
    ps->SetStartLifetime({1.0f, 1.0f});
    ps->SetGravity(2);
    systems.push_back(ps);
  }
  for (int i = 0; i < 120; ++i)
    for (ParticleSystem* ps : systems) ps->Tick(1.0f / 60.0f);
  AllocationCounter allocations;
  for (auto _ : state)
    for (ParticleSystem* ps : systems) ps->Tick(1.0f / 60.0f);
  std::size_t live = 0;
  for (ParticleSystem* ps : systems) live += ps->ParticleCount();
  state.counters["particles"] = static_cast<double>(live);
  state.counters["allocs/iter"] = allocations.PerIteration(state);
}
BENCHMARK(BM_ParticleFrame);

// A hundred walking characters with a bob on their model child.
void BM_AnimatorFrame(benchmark::State& state) {
  Engine engine;
  auto controller = AnimatorController::Parse("bench/Walker", R"({
    "parameters": [{"name": "Move", "type": "bool"}],
    "states": [{"name": "Idle", "length": 2, "loop": true, "motion": "idle"},
               {"name": "Walk", "length": 1, "loop": true, "motion": "walk"}],
    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"param": "Move"}]},
                    {"from": "Walk", "to": "Idle", "conditions": [{"param": "Move", "is": false}]}]})");
  std::vector<Animator*> animators;
  for (int i = 0; i < 100; ++i) {
    GameObject* body = GameObject::Create("body");
    GameObject::Create("Model", &body->GetTransform());
    auto* a = body->AddComponent<Animator>();
    a->SetController(controller);
    a->SetBool("Move", true);
    animators.push_back(a);
  }
  AllocationCounter allocations;
  for (auto _ : state)
    for (Animator* a : animators) a->Tick(1.0f / 60.0f);
  state.counters["allocs/iter"] = allocations.PerIteration(state);
}
BENCHMARK(BM_AnimatorFrame);

}  // namespace
}  // namespace reaper

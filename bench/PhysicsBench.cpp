// Physics and animation per frame: trigger contacts of walking characters
// against door triggers, ray casts of taps, particle and animator steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/base/Quat.h"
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

// The graveyard's own layout: `people` characters under a pool root, each
// with a body sphere and a feet sphere on a child, walking and turning every
// frame; ten box tap areas on the graves and ten door boxes on the houses,
// each six objects down the tree and never moving, and one sphere trigger.
// The second argument is how many of the characters stand still (queueing,
// waiting at a grave), as about one in seven of the late-game crowd does.
void BM_TriggerStepGraveyard(benchmark::State& state) {
  Engine engine;
  auto nest = [](const char* name, Transform* parent, Vec3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform().SetLocalPosition(at);
    return &go->GetTransform();
  };
  auto box = [](Transform* at, Vec3 size) {
    auto* b = at->GetGameObject().AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetCenter({0, size.y * 0.5f, 0});
    b->SetIsTrigger(true);
  };
  Transform* world = nest("World", nullptr, {});
  Transform* graves = nest("Graves", world, {0, 0, 2});
  for (int i = 0; i < 10; ++i) {
    Transform* spot = nest("Spot", nest("Grave", graves, {-1.25f + 2.5f * static_cast<float>(i), 0, 0}), {});
    box(nest("btnGrave", nest("Model", spot, {}), {}), {1.8f, 2.4f, 2.4f});
  }
  Transform* houses = nest("Houses", world, {0, 0, 14});
  for (int i = 0; i < 10; ++i) {
    Transform* house = nest("House", houses, {(i % 2 ? 7.0f : -7.0f), 0, 14.0f * static_cast<float>(i / 2)});
    house->SetLocalEulerAngles({0, i % 2 ? -90.0f : 90.0f, 0});
    box(nest("Door", nest("Front", nest("Model", house, {}), {}), {0, 0, 0.5f}), {1.6f, 2.2f, 1.8f});
  }
  auto* bat =
      nest("Trigger", nest("Bat", world, {-2.8f, 1.5f, 4.6f}), {})->GetGameObject().AddComponent<SphereCollider>();
  bat->SetRadius(0.9f);
  bat->SetIsTrigger(true);

  Transform* pool = nest("Pool", nullptr, {});
  std::vector<Transform*> walkers;
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
    Transform* body = nest("people", pool, {});
    auto* b = body->GetGameObject().AddComponent<SphereCollider>();
    b->SetRadius(0.7f);
    b->SetCenter({0, 0.8f, 0});
    nest("Feet", body, {0, 0.3f, 0})->GetGameObject().AddComponent<SphereCollider>()->SetRadius(0.3f);
    walkers.push_back(body);
  }
  // Headings to turn through, made once so the loop times the contacts
  // rather than the trigonometry.
  std::vector<Quat> headings;
  for (int i = 0; i < 64; ++i) headings.push_back(Quat::Euler(0, 360.0f * static_cast<float>(i) / 64.0f, 0));
  TriggerSystem triggers;
  float t = 0;
  int frame = 0;
  AllocationCounter allocations;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    ++frame;
    // Up and down the street between the houses; one in ten crosses the
    // doors' line and one in ten walks among the graves, as the crowd does.
    // Those standing still take their places in the first frame only.
    const std::size_t from = frame == 1 ? 0 : static_cast<std::size_t>(state.range(1));
    for (std::size_t i = from; i < walkers.size(); ++i) {
      const float phase = t * 0.2f + static_cast<float>(i);
      const float side = i % 2 ? 1.0f : -1.0f;
      Vec3 at{side * (3.0f + 2.0f * std::sin(phase * 3.0f)), 0, 40.0f + 28.0f * std::sin(phase)};
      if (i % 10 == 0) at.x = side * (7.0f + std::sin(phase * 5.0f));
      if (i % 10 == 5) at = {10.0f + 12.0f * std::sin(phase), 0, 3.0f + std::sin(phase * 4.0f)};
      walkers[i]->SetLocalPosition(at);
      walkers[i]->SetLocalRotation(headings[(i + static_cast<std::size_t>(frame / 8)) % headings.size()]);
    }
    triggers.Step();
  }
  state.counters["contacts"] = static_cast<double>(triggers.ContactCount());
  state.counters["allocs/iter"] = allocations.PerIteration(state);
}
BENCHMARK(BM_TriggerStepGraveyard)->Args({55, 0})->Args({55, 8})->Iterations(20000);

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

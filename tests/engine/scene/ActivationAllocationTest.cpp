#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"

// Counts heap allocations while a test has counting switched on; otherwise it
// behaves like the standard operator new. It covers this whole test program.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* CountedAlloc(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace reaper {
namespace {

class Ticker : public Component {
  REAPER_COMPONENT(Ticker)
  void Update() override { ++updates; }
  int updates = 0;
};

// Pooled people, ghosts and coins are switched off and on all through play;
// neither that nor the frames between may touch the heap once warmed up.
TEST(ActivationAllocation, TogglingAPooledBranchAndSteppingFramesAllocatesNothing) {
  Engine engine;
  GameObject* ghost = GameObject::Create("Ghost(Clone)");
  ghost->AddComponent<Ticker>();
  for (int i = 0; i < 3; ++i) {
    GameObject* part = GameObject::Create("Part", &ghost->GetTransform());
    part->AddComponent<Ticker>();
    GameObject::Create("Leaf", &part->GetTransform())->AddComponent<Ticker>();
  }
  for (int i = 0; i < 4; ++i) {  // warm up the scratch lists
    ghost->SetActive(false);
    engine.Step();
    ghost->SetActive(true);
    engine.Step();
  }
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 100; ++i) {
    ghost->SetActive(false);
    engine.Step();
    ghost->SetActive(true);
    engine.Step();
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(ghost->GetComponent<Ticker>()->updates, 100) << "the branch really ran between toggles";
  // The counter counts: a plain allocation shows up.
  g_allocations = 0;
  g_counting = true;
  auto* probe = new int(7);
  g_counting = false;
  delete probe;
  EXPECT_EQ(g_allocations.load(), 1);
}

}  // namespace
}  // namespace reaper

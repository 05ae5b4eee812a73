#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "NavTestWorld.h"

// Counts heap allocations made while a test has counting switched on. The
// replacement covers the whole suite; it only counts, and otherwise behaves
// like the standard operator new.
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

namespace reaper::test {
namespace {

class CountAllocations {
 public:
  CountAllocations() {
    g_allocations = 0;
    g_counting = true;
  }
  ~CountAllocations() { g_counting = false; }
  long Count() const { return g_allocations.load(); }
};

TEST_F(NavWorld, WalkingAndReplanningEveryFrameAllocateNothing) {
  std::vector<NavMeshAgent*> walkers;
  for (int i = 0; i < 8; ++i) {
    walkers.push_back(MakeAgent("Walker", {-8.0f, 0.0f, -8.0f + 2.0f * static_cast<float>(i)}, 3.0f));
    ASSERT_TRUE(walkers.back()->SetDestination({8.0f, 0.0f, 8.0f - 2.0f * static_cast<float>(i)}));
  }
  // A follower re-aims at its leader every frame, as a chase does.
  NavMeshAgent* follower = MakeAgent("Follower", {-9, 0, 0}, 3.0f);
  engine.Step();  // first frame: Start callbacks and the like

  long allocations = 0;
  {
    CountAllocations count;
    for (int f = 0; f < 120; ++f) {
      follower->SetDestination(walkers[0]->GetTransform().Position());
      engine.Step();
    }
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0);
  // The count is real: the walkers did walk, round the wall.
  for (NavMeshAgent* w : walkers) EXPECT_GT(Vec3::Distance(w->GetTransform().Position(), {-8, 0, 0}), 1.0f);
  EXPECT_GT(Vec3::Distance(follower->GetTransform().Position(), {-9, 0, 0}), 1.0f);
  {
    CountAllocations count;
    std::vector<int> probe(4);
    EXPECT_GT(count.Count(), 0);
  }
}

}  // namespace
}  // namespace reaper::test

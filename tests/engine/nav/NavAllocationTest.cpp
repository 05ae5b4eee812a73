#include <gtest/gtest.h>

#include <vector>

#include "NavTestWorld.h"
#include "support/AllocationCounting.h"

namespace reaper::test {
namespace {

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

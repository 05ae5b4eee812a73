#include <gtest/gtest.h>

#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "support/AllocationCounting.h"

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
  long allocations = 0;
  {
    test::CountAllocations count;
    for (int i = 0; i < 100; ++i) {
      ghost->SetActive(false);
      engine.Step();
      ghost->SetActive(true);
      engine.Step();
    }
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(ghost->GetComponent<Ticker>()->updates, 100) << "the branch really ran between toggles";
  // The counter counts: a plain allocation shows up.
  long probeAllocations = 0;
  {
    test::CountAllocations count;
    delete new int(7);
    probeAllocations = count.Count();
  }
  EXPECT_EQ(probeAllocations, 1);
}

}  // namespace
}  // namespace reaper

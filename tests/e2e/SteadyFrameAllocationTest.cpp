// Steady late-game frames allocate nothing: the full graveyard (50 people,
// 5 reapers, 60 ghosts, every grave taking its queue head and paying gold,
// the HUD rewriting its numbers) after ten seconds of play. A frame in
// which the object pool had to make a new object has grown the pool (the
// crowd reached a size it never had) and is left out; every other frame
// must not touch the heap.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/PeopleMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ObjectPool.h"
#include "support/AllocationCounting.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"
#include "support/game/LateGameCrowd.h"

namespace reaper::test {
namespace {

TEST(SteadyFrameAllocation, FullLateGraveyardFramesAllocateNothing) {
  TempDir dir;
  GameHarness game(dir.Path(), "late");
  LateGameCrowd::Stage(LateGameCrowd::Graves::Working);
  game.RunSeconds(10);

  const double goldBefore = CurrencyMgr::Instance().Gold();
  constexpr int kFrames = 180;
  int steadyFrames = 0;
  long steadyAllocations = 0;
  std::string allocatingFrames;
  for (int frame = 0; frame < kFrames; ++frame) {
    const std::uint64_t madeBefore = ObjectPool::Instance().MadeCount();
    long allocations = 0;
    {
      CountAllocations counting;
      game.Step();
      allocations = counting.Count();
    }
    if (ObjectPool::Instance().MadeCount() != madeBefore) continue;
    ++steadyFrames;
    steadyAllocations += allocations;
    if (allocations) allocatingFrames += " " + std::to_string(frame) + ":" + std::to_string(allocations);
  }

  EXPECT_EQ(steadyAllocations, 0) << "frame:allocations" << allocatingFrames;
  // The crowd is really there and the economy really ran during the count,
  // and nearly every frame was a steady one.
  EXPECT_GE(PeopleMgr::Instance().PeopleList().size(), 40u);
  EXPECT_GE(PeopleMgr::Instance().GhostList().size(), 30u);
  EXPECT_GT(CurrencyMgr::Instance().Gold(), goldBefore);
  EXPECT_GE(steadyFrames, kFrames * 9 / 10);
}

}  // namespace
}  // namespace reaper::test

/*
 * Loads the world manager from the table and the store, then checks what bus messages and frames
 * do to the world being played and to the one that is not. The fixture starts every test with two
 * worlds and an empty in-memory store. A test that needs another table or another saved value
 * changes it before Init, which builds the worlds from them. After that, Send drives the model
 * directly, while time passes only through Frame followed by Update.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "ModelFixture.h"
#include "engine/store/PrefStore.h"
#include "game/core/RefWorld.h"
#include "game/core/Send.h"
#include "game/model/WorldMgr.h"
#include "support/LogCapture.h"

namespace reaper::test {
namespace {

using WorldMgrTest = ModelFixture;

TEST_F(WorldMgrTest, FreshStoreBuildsEveryWorldAndPlaysTheFirst) {
  WorldMgr& mgr = WorldMgr::Instance();
  mgr.Init();
  ASSERT_EQ(mgr.WorldDic().size(), RefWorld::cacheMap.Count());
  ASSERT_GE(mgr.WorldDic().size(), 2u);
  ASSERT_NE(mgr.CurWorld(), nullptr);
  EXPECT_EQ(mgr.CurWorld()->refWorld.Index, 1);
  for (const auto& [index, world] : mgr.WorldDic())
    EXPECT_EQ(world->graveInfo->At(0)->GetUnlockState(), UnlockState::WaitLock) << "world " << index;
  EXPECT_DOUBLE_EQ(mgr.SecondIncome, 0.0);

  mgr.CurWorld()->graveInfo->At(0)->Unlock();  // free: the bus does the rest
  // No frame runs between the unlock and these checks, so the new income and the next grave's step
  // to WaitLock must both be done when Unlock returns.
  EXPECT_DOUBLE_EQ(mgr.SecondIncome, 20.0);
  EXPECT_EQ(mgr.CurWorld()->graveInfo->At(1)->GetUnlockState(), UnlockState::WaitLock);
  EXPECT_DOUBLE_EQ(mgr.GetUnlockCostByIndex(1), 8000.0);
  EXPECT_DOUBLE_EQ(Gold(), 0.0);
  // The other world's row is not touched by the current world's messages.
  EXPECT_EQ(mgr.WorldDic().at(2)->graveInfo->At(1)->GetUnlockState(), UnlockState::Lock);
}

TEST_F(WorldMgrTest, ASavedWorldMissingFromTheTableFallsBackToTheFirst) {
  PrefStore::Current().SetInt("CUR_WORLD_ID", 7);
  // Capturing starts before Init, because the error line is written while the saved id is looked
  // up.
  LogCapture log;
  WorldMgr& mgr = WorldMgr::Instance();
  mgr.Init();
  ASSERT_NE(mgr.CurWorld(), nullptr);
  EXPECT_EQ(mgr.CurWorld()->refWorld.Index, 1);
  EXPECT_EQ(mgr.GetCurWorldID(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "saved world 7 is not in the world table"));
  EXPECT_EQ(PrefStore::Current().GetInt("CUR_WORLD_ID"), 7);  // kept for a table that gets it back
  EXPECT_EQ(mgr.GetLeastGraveIndex(), -1);
}

TEST_F(WorldMgrTest, AnEmptyWorldTableLeavesEveryQuerySafe) {
  ClearTables();
  LogCapture log;
  WorldMgr& mgr = WorldMgr::Instance();
  mgr.Init();
  EXPECT_EQ(mgr.CurWorld(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "world table is empty"));
  mgr.Update();
  // With no current world there is nobody to act on a message, so both sends must pass without
  // effect.
  Send::SendMsg(SendType::UnlockGrave, {MsgValue(0)});
  Send::SendMsg(SendType::MinusOfflineTime, {MsgValue(std::int64_t{500})});
  EXPECT_EQ(mgr.GetLeastGraveIndex(), -1);
  EXPECT_EQ(mgr.GetUnlockHouseCount(), 0);
  EXPECT_DOUBLE_EQ(mgr.SecondIncome, 0.0);
}

TEST_F(WorldMgrTest, MessagesAndFramesReachOnlyTheCurrentWorld) {
  WorldMgr& mgr = WorldMgr::Instance();
  mgr.Init();
  HouseItemInfo& here = *mgr.WorldDic().at(1)->houseInfo->InfoList()[0];
  HouseItemInfo& there = *mgr.WorldDic().at(2)->houseInfo->InfoList()[0];
  // Both houses are building, so only being in the current world can make their times differ.
  here.SetToWait();
  there.SetToWait();
  const float full = here.GetUnlockLeft();  // 2 minutes
  ASSERT_FLOAT_EQ(full, 120.0f);
  Send::SendMsg(SendType::MinusOfflineTime, {MsgValue(std::int64_t{50})});
  Frame(1.0f);
  mgr.Update();
  // 120 s less 50 s away less the 1 s frame leaves 69 s.
  EXPECT_FLOAT_EQ(here.GetUnlockLeft(), 69.0f);
  EXPECT_FLOAT_EQ(there.GetUnlockLeft(), 120.0f);

  FakeGhost g;
  mgr.CurWorld()->graveInfo->At(0)->SetUnlockState(UnlockState::Unlock);
  Send::SendMsg(SendType::AddOffsetCount, {MsgValue(0), MsgValue(1)});
  // The payload remembers the pointer's static type, so the cast is needed: a plain FakeGhost* is
  // refused, as the next test shows.
  Send::SendMsg(SendType::AddGraveWait, {MsgValue(0), MsgValue(static_cast<IGraveGhost*>(&g))});
  EXPECT_EQ(g.places, (std::vector<int>{0}));
  EXPECT_EQ(mgr.CurWorld()->graveInfo->At(0)->GetWaitCount(), 1);
  EXPECT_EQ(mgr.WorldDic().at(2)->graveInfo->At(0)->GetWaitCount(), 0);
}

TEST_F(WorldMgrTest, AGhostSentWithTheWrongTypeIsRefusedWithALine) {
  WorldMgr::Instance().Init();
  FakeGhost g;
  LogCapture log;
  Send::SendMsg(SendType::AddGraveWait, {MsgValue(0), MsgValue(&g)});  // FakeGhost*, not IGraveGhost*
  EXPECT_TRUE(log.Contains(LogLevel::Error, "send it as IGraveGhost*"));
  EXPECT_TRUE(g.places.empty());
}

}  // namespace
}  // namespace reaper::test

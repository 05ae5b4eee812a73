/*
 * Drives the tutorial through bus messages and checks its step, its running flag and what it
 * saves. NextGuide moves one step on and makes the manager send SetGuide, while StartBattle makes
 * it send SetGuide for the current step if the tutorial is running. Both CUR_GUIDE and IS_GUIDE
 * live in the store, so Init must run after the store is filled and again after each Restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/store/PrefStore.h"
#include "game/core/EnumNames.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "support/game/BusRecorder.h"

namespace reaper::test {
namespace {

using GuideMgrTest = ModelFixture;

TEST_F(GuideMgrTest, AnInterruptedTutorialResumesAtTheStartOfItsPhase) {
  struct Row {
    GuideType quitAt, resumesAt;
  };
  using G = GuideType;
  // A step in the middle of a phase falls back to the first step of that phase. Quitting at
  // ClickUnlockGrave, for example, resumes at LookAtGrave, while LookAtGrave itself stays as it
  // is.
  const Row rows[] = {
      {G::StartGuide, G::StartGuide},           {G::ClickHouseUnlock, G::StartGuide},
      {G::ClickHouseBuild, G::ClickHouseBuild}, {G::LookAtGrave, G::LookAtGrave},
      {G::ClickGrave, G::LookAtGrave},          {G::ClickUnlockGrave, G::LookAtGrave},
      {G::ClickUpgrade, G::ClickUpgrade},       {G::UpgradeHire, G::ClickUpgrade},
      {G::LookAtDeath, G::LookAtDeath},         {G::LookAtGhost, G::LookAtDeath},
      {G::LookAtGround, G::LookAtDeath},        {G::ClickPeople, G::LookAtDeath},
      {G::FinishGuide, G::FinishGuide},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(EnumToName(r.quitAt));
    // Drops the manager of the previous row, so Init starts on a new one and sees only what the
    // store holds.
    Restart();
    PrefStore::Current().SetString("CUR_GUIDE", EnumToName(r.quitAt));
    GuideMgr::Instance().Init();
    EXPECT_EQ(GuideMgr::Instance().CurGuideType(), r.resumesAt);
    EXPECT_EQ(PrefStore::Current().GetString("CUR_GUIDE"), EnumToName(r.resumesAt));  // saved at once
  }
}

TEST_F(GuideMgrTest, AStoreHeldAtTheLastStepWhileRunningEndsTheTutorial) {
  PrefStore::Current().SetString("CUR_GUIDE", "FinishGuide");
  // The two keys disagree: the last step is reached, yet the flag says running. Init settles it by
  // ending the tutorial.
  PrefStore::Current().SetInt("IS_GUIDE", 1);
  GuideMgr::Instance().Init();
  EXPECT_FALSE(GuideMgr::Instance().IsGuide());
  // The default of -1 tells a saved 0 apart from a key that was never written.
  EXPECT_EQ(PrefStore::Current().GetInt("IS_GUIDE", -1), 0);
  BusRecorder bus;
  Send::SendMsg(SendType::StartBattle, Send::Empty());
  EXPECT_EQ(bus.Count(SendType::SetGuide), 0);
}

TEST_F(GuideMgrTest, FreshStoreRunsTheTutorialAndShowsItsStepAtTheStart) {
  GuideMgr& guide = GuideMgr::Instance();
  guide.Init();
  EXPECT_TRUE(guide.IsGuide());
  EXPECT_TRUE(guide.IsMergeGuide());
  EXPECT_EQ(guide.CurGuideType(), GuideType::StartGuide);
  // Created after Init, so the count covers just what StartBattle brings about.
  BusRecorder bus;
  Send::SendMsg(SendType::StartBattle, Send::Empty());
  EXPECT_EQ(bus.Count(SendType::SetGuide), 1);
}

TEST_F(GuideMgrTest, TwelveStepsFinishTheTutorialForGood) {
  GuideMgr::Instance().Init();
  std::vector<std::string> journal;
  // The window hook and the SetGuide listener write to the same journal, which lets the test check
  // their order as well as their number.
  ModelHooks::closeGuideWindow = [&journal] { journal.push_back("close"); };
  struct Watch {
    std::vector<std::string>* journal;
    // Reads the step at the moment the message arrives, so the entry shows that the manager had
    // already moved on before it sent SetGuide.
    void OnSet(MsgArgs) { journal->push_back("SetGuide:" + EnumToName(GuideMgr::Instance().CurGuideType())); }
  } watch{&journal};
  Send::RegisterMsg(SendType::SetGuide, &watch, &Watch::OnSet);
  // Eleven moves lead from StartGuide to ClickPeople, the last step that is still part of the
  // running tutorial. The twelfth, sent below, reaches FinishGuide.
  for (int i = 0; i < 11; ++i) Send::SendMsg(SendType::NextGuide, Send::Empty());
  EXPECT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::ClickPeople);
  EXPECT_TRUE(GuideMgr::Instance().IsGuide());
  // One pointer placement per step, and the window stays open through them.
  ASSERT_EQ(journal.size(), 11u);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "close"), 0);
  journal.clear();
  Send::SendMsg(SendType::NextGuide, Send::Empty());
  EXPECT_EQ(journal, (std::vector<std::string>{"SetGuide:FinishGuide", "close"}));
  EXPECT_FALSE(GuideMgr::Instance().IsGuide());
  EXPECT_EQ(PrefStore::Current().GetInt("IS_GUIDE", -1), 0);
  Send::SendMsg(SendType::NextGuide, Send::Empty());  // a late sender changes nothing
  EXPECT_EQ(GuideMgr::Instance().CurGuideType(), GuideType::FinishGuide);
  // The bus holds the address of this local, so it has to be removed before the test returns.
  Send::UnregisterMsg(SendType::SetGuide, &watch, &Watch::OnSet);

  // The saved flag of 0 has to keep the tutorial from starting over in the next run.
  Restart();
  GuideMgr::Instance().Init();
  BusRecorder bus;
  Send::SendMsg(SendType::StartBattle, Send::Empty());
  EXPECT_FALSE(GuideMgr::Instance().IsGuide());
  EXPECT_EQ(bus.Count(SendType::SetGuide), 0);
}

}  // namespace
}  // namespace reaper::test

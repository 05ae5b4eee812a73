/*
 * Records the side effects of buying graves and houses and checks them in order. Bus handlers and
 * a view callback append lines to one shared journal, while analytics events are read back from a
 * file in a temporary folder. The recorders join the bus only after the world is initialised, so
 * each hears a message once the model has acted on it. Each test then compares the journal, the
 * event file and the gold left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "game/core/Send.h"
#include "game/model/WorldMgr.h"
#include "game/services/AnalyticsLog.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

// What a purchase tells the rest of the game, in the order it tells it: the
// bus messages after the game's own handlers, the views' callbacks, and the
// analytics events written to the save folder.
class PurchaseReportTest : public ModelFixture {
 public:
  void OnUnlockGrave(MsgArgs args) { journal.push_back("UnlockGrave:" + std::to_string(args[0].AsInt())); }
  void OnUnlockHouse(MsgArgs args) { journal.push_back("UnlockHouse:" + std::to_string(args[0].AsInt())); }
  void OnTryInterAD(MsgArgs) { journal.push_back("TryInterAD"); }
  void OnGraveView() {
    // The registry has already handled UnlockGrave when the view hears of it.
    const GraveInfo& row = *WorldMgr::Instance().CurWorld()->graveInfo;
    journal.push_back("view: next for sale " + std::to_string(row.GetNextUnlock()) + ", income " +
                      std::to_string(static_cast<long long>(WorldMgr::Instance().SecondIncome)));
  }

 protected:
  PurchaseReportTest* Self() { return this; }
  // The order matters: the log folder is set before any event can be written, and WorldMgr::Init
  // comes before the RegisterMsg calls so that these recorders queue behind the model's handlers.
  void SetUp() override {
    ModelFixture::SetUp();
    AnalyticsLog::SetFolder(dir.Path());
    WorldMgr::Instance().Init();
    Send::RegisterMsg(SendType::UnlockGrave, this, &PurchaseReportTest::OnUnlockGrave);
    Send::RegisterMsg(SendType::UnlockHouse, this, &PurchaseReportTest::OnUnlockHouse);
    Send::RegisterMsg(SendType::TryInterAD, this, &PurchaseReportTest::OnTryInterAD);
  }
  // Handlers are removed while the fixture still exists, since the bus was handed its address. The
  // empty folder then detaches the log from the temporary directory.
  void TearDown() override {
    Send::UnregisterMsg(SendType::UnlockGrave, this, &PurchaseReportTest::OnUnlockGrave);
    Send::UnregisterMsg(SendType::UnlockHouse, this, &PurchaseReportTest::OnUnlockHouse);
    Send::UnregisterMsg(SendType::TryInterAD, this, &PurchaseReportTest::OnTryInterAD);
    AnalyticsLog::SetFolder({});
    ModelFixture::TearDown();
  }

  // Parses the log anew on each call and keeps only the event names, oldest first. A malformed
  // line throws and fails the test.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
      out.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return out;
  }

  TempDir dir;
  std::vector<std::string> journal;
};

TEST_F(PurchaseReportTest, AGraveIsAnnouncedThenShownThenMayBringAnInterstitialThenReported) {
  GraveInfo& row = *WorldMgr::Instance().CurWorld()->graveInfo;
  // Far more than the four graves cost, so no purchase is refused for lack of gold.
  SetGold(1e12);
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    journal.clear();
    GraveItemInfo& grave = *row.At(slot);
    // Added and removed within one round, so each slot contributes exactly one view line to its
    // journal.
    grave.unlockAction.Add(Self(), &PurchaseReportTest::OnGraveView);
    grave.Unlock();
    grave.unlockAction.Remove(Self(), &PurchaseReportTest::OnGraveView);
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], "UnlockGrave:" + std::to_string(slot));
    // rfind with position 0 succeeds only for a prefix. Slot 0 must give "view: next for sale 1";
    // the income that follows is left open.
    EXPECT_EQ(journal[1].rfind("view: next for sale " + std::to_string(slot + 1), 0), 0u) << journal[1];
    EXPECT_EQ(journal[2], "TryInterAD");
  }
  // World index, then the slot counted from 1.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"Unlock_grave:1:1", "Unlock_grave:1:2", "Unlock_grave:1:3", "Unlock_grave:1:4"}));
  // The first grave is free, so only three prices are subtracted: 2148000 in total.
  EXPECT_DOUBLE_EQ(Gold(), 1e12 - (8000 + 140000 + 2e6));
}

TEST_F(PurchaseReportTest, AHouseIsAnnouncedBeforeTheInterstitialAndReportedCountedFromOne) {
  HouseInfo& houses = *WorldMgr::Instance().CurWorld()->houseInfo;
  // Exactly the price of the two houses together, which is why the gold ends at zero.
  SetGold(140000);
  for (int i = 0; i < 2; ++i) {
    // Asked again each round: once the first house is unlocked, the next call has to yield the
    // second, as the journal's 0 and 1 confirm.
    HouseItemInfo& house = *houses.GetNextInfo();
    house.SetToWait();
    house.SetToReady();
    house.Unlock();
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"UnlockHouse:0", "TryInterAD", "UnlockHouse:1", "TryInterAD"}));
  EXPECT_EQ(Events(), (std::vector<std::string>{"Unlock_house:1:1", "Unlock_house:1:2"}));
  EXPECT_DOUBLE_EQ(Gold(), 0.0);
}

}  // namespace
}  // namespace reaper::test

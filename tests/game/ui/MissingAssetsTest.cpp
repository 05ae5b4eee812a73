#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/Resources.h"
#include "game/model/BoostMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/WorldMgr.h"
#include "game/ui/FlyRewardProxy.h"
#include "game/ui/MainWindow.h"
#include "game/ui/TipBtnView.h"
#include "game/ui/TipGiftInfo.h"
#include "game/ui/TipMgr.h"
#include "game/ui/TipPanelProxy.h"
#include "game/ui/UpgradeItemView.h"
#include "game/ui/UpgradeWindow.h"
#include "support/LogCapture.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

// The game reads its windows and sprites when it first needs them; here a
// few have gone missing from the install by then.
class MissingAssetsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    std::filesystem::copy(REAPER_ASSETS_DIR, broken.Path(), std::filesystem::copy_options::recursive);
    for (const char* gone : {"ui/Win_FlyRewardWindow.json", "ui/Win_TipGiftWindow.json", "Atlas/UI/Upgrade_Speed.png"})
      ASSERT_TRUE(std::filesystem::remove(broken / gone)) << gone;
    Resources::SetRoot(broken.Path().string());
  }
  TempDir broken;
};

TEST_F(MissingAssetsTest, AMissingWindowDoesNotOpenAndGivesItsPlaceBackAMissingSpriteShowsAPlaceholder) {
  LogCapture log;
  GuideMgr::Instance().SetIsGuide(false);

  // The flying offer: tapped, it goes, nothing opens, the clock counts again.
  FlyRewardProxy& offer = *MainWindow::Instance()->flyReward;
  WorldMgr::Instance().SecondIncome = 5.0;
  Send::SendMsg(SendType::ShowFlyReward, Send::Empty());
  BoostMgr::Instance().IsShowFly = true;
  ASSERT_TRUE(offer.ItemGO->ActiveSelf());
  offer.btnReward->Press();
  EXPECT_FALSE(IsOpen("FlyRewardWindow"));
  EXPECT_FALSE(BoostMgr::Instance().IsShowFly);
  EXPECT_TRUE(log.Contains("ui/Win_FlyRewardWindow")) << log.Dump();

  // A gift whose window is missing does not hold its place for good.
  TipGift& gift = TipMgr::Instance().tipGift;
  gift.ChangeShowCount(1);
  Send::SendMsg(SendType::ShowTip, {MsgValue(static_cast<TipInfo*>(gift.infoList[0].get()))});
  MainWindow::Instance()->tipPanel->viewList.front()->btnTip->Press();
  EXPECT_FALSE(IsOpen("TipGiftWindow"));
  EXPECT_EQ(gift.curShowCount, 0);

  // The upgrade list opens; the row without its icon says which and shows a plain tile.
  WindowMgr::Instance().OpenWindow<UpgradeWindow>();
  ASSERT_TRUE(IsOpen("UpgradeWindow"));
  UpgradeWindow* list = UpgradeWindow::Instance();
  ASSERT_EQ(list->viewList.size(), 3u);
  EXPECT_FALSE(list->viewList[1]->imgIcon->HasSprite());
  EXPECT_TRUE(list->viewList[0]->imgIcon->HasSprite());
  EXPECT_TRUE(log.Contains("UI/Upgrade_Speed")) << log.Dump();
  Run(1.0);  // and the game goes on
  EXPECT_TRUE(IsOpen("MainWindow"));
}

}  // namespace
}  // namespace reaper::test

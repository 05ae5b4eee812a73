/*
 * Checks the upgrade list from two starting points: a fresh save, where rows can be bought, and a
 * late one, where all three stand at their top level. Rows are found by index through the window's
 * view list and read as the player sees them, by the text and visibility of their controls.
 * Purchases press the row's own button, and the result is compared with the UpgradeInfo behind the
 * row and with the gold left.
 */
#include <gtest/gtest.h>

#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeInfo.h"
#include "game/model/UpgradeMgr.h"
#include "game/ui/NumberText.h"
#include "game/ui/UpgradeItemView.h"
#include "game/ui/UpgradeWindow.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

class UpgradeWindowTest : public UiFixture {
 protected:
  static UpgradeWindow* Open() {
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    return UpgradeWindow::Instance();
  }
  // Gives null past the end of the list, which RowText turns into "<missing>" and RowActive into
  // false. The index must not be negative.
  static Transform* Row(int i) {
    UpgradeWindow* w = UpgradeWindow::Instance();
    return i < static_cast<int>(w->viewList.size()) ? &w->viewList[static_cast<std::size_t>(i)]->itemGO->GetTransform()
                                                    : nullptr;
  }
  static std::string RowText(int i, std::string_view path) {
    Transform* t = Row(i) ? Row(i)->Find(path) : nullptr;
    Text* text = t ? t->GetGameObject().GetComponent<Text>() : nullptr;
    return text ? text->GetText() : "<missing>";
  }
  static bool RowActive(int i, std::string_view path) {
    Transform* t = Row(i) ? Row(i)->Find(path) : nullptr;
    return t && t->GetGameObject().ActiveInHierarchy();
  }
  // Unlike Row this does not check the index, so the row must exist.
  static void Buy(int i) { UpgradeWindow::Instance()->viewList[static_cast<std::size_t>(i)]->btnUpgrade->Press(); }
};

class LateUpgradeWindowTest : public UpgradeWindowTest {
 protected:
  // Replaces the base SetUp instead of calling it, since that would boot the default game first.
  void SetUp() override {
    SDKBundle::ResetForTests();
    SetAds(true);
    game = std::make_unique<GameHarness>(dir.Path(), "late");
  }
};

TEST_F(LateUpgradeWindowTest, ThreeRowsAtTheirTopLevel) {
  UpgradeWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->viewList.size(), 3u);
  const struct {
    const char* title;
    const char* level;
    const char* icon;
  } rows[] = {
      {"Hire", "Lv:5", "Upgrade_Hire"}, {"Speed", "Lv:20", "Upgrade_Speed"}, {"Capacity", "Lv:9", "Upgrade_Capacity"}};
  // Far more than any price, so a refused purchase can only come from the level.
  SetGold(1e30);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].title);
    EXPECT_EQ(RowText(i, "Title"), rows[i].title);
    EXPECT_EQ(RowText(i, "Lv"), rows[i].level);
    EXPECT_EQ(w->viewList[static_cast<std::size_t>(i)]->imgIcon->SpriteName(), rows[i].icon);
    // At the top the row shows the max label and the disabled cover together, and the price is
    // gone.
    EXPECT_TRUE(RowActive(i, "btnUpgrade/max"));
    EXPECT_TRUE(RowActive(i, "btnUpgrade/disable"));
    EXPECT_FALSE(RowActive(i, "btnUpgrade/txtCoin"));
    Buy(i);  // nothing at the top, however rich
    EXPECT_EQ(RowText(i, "Lv"), rows[i].level);
  }
  EXPECT_DOUBLE_EQ(Gold(), 1e30);
  EXPECT_FALSE(ActiveAt(w, "Root/List/item"));  // the template stays hidden
}

TEST_F(UpgradeWindowTest, BuyingInPlaceRefreshesPriceLevelAndValue) {
  // Past the tutorial, so buying the hire does not close the list.
  GuideMgr::Instance().SetIsGuide(false);
  UpgradeWindow* w = Open();
  ASSERT_EQ(w->viewList.size(), 3u);
  SetGold(1e9);
  for (int i = 0; i < 3; ++i) {
    UpgradeInfo* info = w->viewList[static_cast<std::size_t>(i)]->info;
    SCOPED_TRACE(RowText(i, "Title"));
    // Level and price are read before the purchase because buying changes both.
    const int level = info->GetLevel();
    const double price = info->GetCost();
    // A price of zero reads "Free". After the purchase a number is expected, so the next level
    // must cost something.
    EXPECT_EQ(RowText(i, "btnUpgrade/txtCoin"), price == 0.0 ? "Free" : ToolMgr::ACNum(price, false, 3));
    const double before = Gold();
    Buy(i);
    EXPECT_EQ(info->GetLevel(), level + 1);
    EXPECT_DOUBLE_EQ(Gold(), before - price);
    EXPECT_EQ(RowText(i, "Lv"), "Lv:" + std::to_string(level + 1));
    EXPECT_EQ(RowText(i, "btnUpgrade/txtCoin"), ToolMgr::ACNum(info->GetCost(), false, 3));
    // The wording differs from row to row, so all that is asked for is a digit in the description.
    EXPECT_NE(RowText(i, "txtRefer").find_first_of("0123456789"), std::string::npos);
  }
  EXPECT_TRUE(IsOpen("UpgradeWindow"));
  // Poor again: every row is covered at once, without a purchase.
  SetGold(0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(RowActive(i, "btnUpgrade/disable"));
  const double before = Gold();
  Buy(1);
  EXPECT_DOUBLE_EQ(Gold(), before);

  // Reopening refreshes and adds no rows.
  Press(w, "Root/btnClose");
  Run(0.5);
  EXPECT_FALSE(IsOpen("UpgradeWindow"));
  // The gold changes while the window is closed, so the uncovered row below shows that opening
  // refreshes the rows.
  SetGold(1e9);
  Open();
  EXPECT_EQ(w->viewList.size(), 3u);
  EXPECT_EQ(w->viewRoot->ChildCount(), 4);  // the hidden template and three rows
  EXPECT_FALSE(RowActive(0, "btnUpgrade/disable"));
}

TEST_F(UpgradeWindowTest, HireReadsLevelAndDescriptionWithItsValue) {
  UpgradeWindow* w = Open();
  // Level and value are taken from the live info, so the test does not depend on the level a new
  // save starts with.
  UpgradeInfo* hire = w->viewList[0]->info;
  EXPECT_EQ(RowText(0, "Title"), "Hire");
  EXPECT_EQ(RowText(0, "Lv"), "Lv:" + std::to_string(hire->GetLevel()));
  EXPECT_EQ(RowText(0, "txtRefer"), "Reapers on duty: " + NumberText::Default(hire->GetValue()));
}

}  // namespace
}  // namespace reaper::test

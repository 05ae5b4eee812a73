/*
 * Checks the upgrade list through its rows: the captions they show, what a purchase does to gold
 * and level, and how the rows look when nothing can be bought. The tests open the window through
 * WindowMgr, reach a row by its index in the window's viewList and press its button directly.
 * Expected prices and levels are mostly taken from the UpgradeInfo behind the row, while
 * descriptions are written out in full. One test runs on a game started with its upgrades already
 * at the top; the others start from the ordinary fixture.
 */
#include <gtest/gtest.h>

#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeInfo.h"
#include "game/model/UpgradeMgr.h"
#include "game/ui/UpgradeItemView.h"
#include "game/ui/UpgradeWindow.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

// Helpers that look inside rows by index and child path. They go through the window's current
// instance, so the window has to exist before they are called.
class UpgradeWindowTest : public UiFixture {
 protected:
  static UpgradeWindow* Open() {
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    return UpgradeWindow::Instance();
  }
  // An index past the end gives null, which lets the text and state helpers answer for a missing
  // row without crashing.
  static Transform* Row(int i) {
    UpgradeWindow* w = UpgradeWindow::Instance();
    return i < static_cast<int>(w->viewList.size()) ? &w->viewList[static_cast<std::size_t>(i)]->itemGO->GetTransform()
                                                    : nullptr;
  }
  static std::string RowText(int i, std::string_view path) {
    Transform* t = Row(i) ? Row(i)->Find(path) : nullptr;
    Text* text = t ? t->GetGameObject().GetComponent<Text>() : nullptr;
    // A missing row, path or Text component all give this marker, so a comparison fails with a
    // readable value in its message.
    return text ? text->GetText() : "<missing>";
  }
  // A row or path that is not there counts as inactive. The state is the one in the hierarchy, so
  // a hidden parent makes its children inactive too.
  static bool RowActive(int i, std::string_view path) {
    Transform* t = Row(i) ? Row(i)->Find(path) : nullptr;
    return t && t->GetGameObject().ActiveInHierarchy();
  }
  // The index is not checked here, unlike in Row, so tests assert the size of viewList first.
  static Button* RowButton(int i) {
    return UpgradeWindow::Instance()->viewList[static_cast<std::size_t>(i)]->btnUpgrade;
  }
  static void Buy(int i) { UpgradeWindow::Instance()->viewList[static_cast<std::size_t>(i)]->btnUpgrade->Press(); }
};

class LateUpgradeWindowTest : public UpgradeWindowTest {
 protected:
  // Takes the place of the base SetUp and does not call it, because the harness must be created
  // with the "late" argument. The tests using this fixture expect upgrades that are already at
  // their highest level.
  void SetUp() override {
    SDKBundle::ResetForTests();
    SetAds(true);
    game = std::make_unique<GameHarness>(dir.Path(), "late");
  }
};

TEST_F(LateUpgradeWindowTest, ThreeRowsAtTheirTopLevel) {
  UpgradeWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // An assertion and not an expectation, since the loop below indexes three rows.
  ASSERT_EQ(w->viewList.size(), 3u);
  const struct {
    const char* title;
    const char* level;
    const char* icon;
  } rows[] = {{"Hire", "Lv 5/5", "Upgrade_Hire"},
              {"Speed", "Lv 20/20", "Upgrade_Speed"},
              {"Capacity", "Lv 9/9", "Upgrade_Capacity"}};
  // With this much gold no price can be the obstacle, so only the level limit can refuse the
  // purchase.
  SetGold(1e30);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].title);
    EXPECT_EQ(RowText(i, "Title"), rows[i].title);
    EXPECT_EQ(RowText(i, "Lv"), rows[i].level);
    EXPECT_EQ(w->viewList[static_cast<std::size_t>(i)]->imgIcon->SpriteName(), rows[i].icon);
    // At the top a row shows both its max mark and its cover, and hides the price, since there is
    // no next level to pay for.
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
    // Level and price are read before the press, because a purchase changes both and the checks
    // need the old values.
    const int level = info->GetLevel();
    const double price = info->GetCost();
    // A price of zero is shown as a word. Other prices go through the same formatter the test
    // calls, so the text follows its rules.
    EXPECT_EQ(RowText(i, "btnUpgrade/txtCoin"), price == 0.0 ? "Free" : ToolMgr::ACNum(price, false, 3));
    const double before = Gold();
    Buy(i);
    EXPECT_GT(RowButton(i)->FlashAmount(), 0.0f);  // the purchase answers at its button
    EXPECT_EQ(info->GetLevel(), level + 1);
    // The old price is what must be taken, not the price of the level just reached.
    EXPECT_DOUBLE_EQ(Gold(), before - price);
    EXPECT_EQ(RowText(i, "Lv"), "Lv " + std::to_string(level + 1) + "/" + std::to_string(info->refUpgrade.MaxLv));
    EXPECT_EQ(RowText(i, "btnUpgrade/txtCoin"), ToolMgr::ACNum(info->GetCost(), false, 3));
    // The exact wording is left to the test of descriptions; here it is enough that the row shows
    // some number.
    EXPECT_NE(RowText(i, "txtRefer").find_first_of("0123456789"), std::string::npos);
  }
  EXPECT_TRUE(IsOpen("UpgradeWindow"));
  // Poor again: every row is covered at once, without a purchase.
  SetGold(0);
  // No frame runs between the change of gold and this check, so the rows must react to the change
  // itself.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(RowActive(i, "btnUpgrade/disable"));
  Run(0.5);
  EXPECT_EQ(RowButton(1)->FlashAmount(), 0.0f);  // the flashes have faded
  const double before = Gold();
  // The button is pressed although its row is covered, to show that the purchase itself refuses
  // when gold is short. Row 1 flashed earlier, so its flash had to fade before this could be
  // checked.
  Buy(1);
  EXPECT_DOUBLE_EQ(Gold(), before);
  EXPECT_EQ(RowButton(1)->FlashAmount(), 0.0f);  // nothing bought, nothing flashes

  // Reopening refreshes and adds no rows.
  Press(w, "Root/btnClose");
  Run(0.5);
  EXPECT_FALSE(IsOpen("UpgradeWindow"));
  SetGold(1e9);
  Open();
  // The earlier pointer is still used after the reopening: closing hides the window and keeps it,
  // so its rows must be reused and not added again.
  EXPECT_EQ(w->viewList.size(), 3u);
  EXPECT_EQ(w->viewRoot->ChildCount(), 4);  // the hidden template and three rows
  EXPECT_FALSE(RowActive(0, "btnUpgrade/disable"));
}

// Each row says what its upgrade gives in the player's terms (reapers, a
// speed factor, ghosts), what the next level adds, and the level out of
// the highest, from not bought to the top.
TEST_F(UpgradeWindowTest, RowsReadWhatTheUpgradeGivesAndTheNextStep) {
  UpgradeWindow* w = Open();
  ASSERT_EQ(w->viewList.size(), 3u);
  // The numbers follow from the level. Hire gives the level itself; speed gives 1 plus 0.05 per
  // level, so level 19 reads x1.95 and next x2.00; capacity gives 1 plus the level, so level 9
  // reads 10. At the highest level the second line is left out.
  const struct {
    int row;  // Hire, Speed, Capacity in table order
    int level;
    const char* lv;
    const char* desc;
  } cases[] = {
      {0, 0, "Lv 0/5", "Reapers on duty: 0\nNext: 1"},
      {0, 2, "Lv 2/5", "Reapers on duty: 2\nNext: 3"},
      {0, 5, "Lv 5/5", "Reapers on duty: 5"},
      {1, 0, "Lv 0/20", "Reaper and ghost speed x1.00\nNext: x1.05"},
      {1, 5, "Lv 5/20", "Reaper and ghost speed x1.25\nNext: x1.30"},
      {1, 19, "Lv 19/20", "Reaper and ghost speed x1.95\nNext: x2.00"},
      {1, 20, "Lv 20/20", "Reaper and ghost speed x2.00"},
      {2, 0, "Lv 0/9", "Ghosts per reaper: 1\nNext: 2"},
      {2, 9, "Lv 9/9", "Ghosts per reaper: 10"},
  };
  for (const auto& c : cases) {
    UpgradeInfo* info = w->viewList[static_cast<std::size_t>(c.row)]->info;
    SCOPED_TRACE(RowText(c.row, "Title") + " at level " + std::to_string(c.level));
    // The level is set without buying, so no gold is needed and any level can be reached directly.
    // RefreshAll then rewrites the rows from the new level.
    info->SetLevel(c.level);
    w->RefreshAll();
    EXPECT_EQ(RowText(c.row, "Lv"), c.lv);
    EXPECT_EQ(RowText(c.row, "txtRefer"), c.desc);
  }
}

}  // namespace
}  // namespace reaper::test

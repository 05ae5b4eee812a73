// The buy-many switch (x1 / x10 / Max) on the grave panel and the upgrade
// rows: what the button offers before the tap, and that a tap buys its levels
// one by one as single purchases would, in one save point.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/run/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/model/BuyMany.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeInfo.h"
#include "game/model/UpgradeMgr.h"
#include "game/services/AnalyticsLog.h"
#include "game/ui/UpgradeItemView.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveUI.h"
#include "game/view/GraveView.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/BusRecorder.h"
#include "tests/game/view/ViewTestSupport.h"

namespace reaper {
namespace {

GraveItemView& GraveAt(int index) { return *WorldViewMgr::Instance().View()->graveView->viewList[index]; }
double Gold() { return CurrencyMgr::Instance().Gold(); }
bool Active(Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }

std::uint64_t DiskGeneration(const std::filesystem::path& dir) {
  std::ifstream in(dir / "prefs.json");
  if (!in) return 0;
  return nlohmann::json::parse(in).at("generation").get<std::uint64_t>();
}

std::vector<std::string> AnalyticsEvents(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  std::ifstream in(dir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const std::string event = nlohmann::json::parse(line).at("event").get<std::string>();
    if (event.rfind("Buy_", 0) == 0) out.push_back(event);
  }
  return out;
}

std::string GoldLine(double gold) { return "gold " + LocalSave::DoubleText(gold); }

enum class Target { Grave, Hire, Speed, Capacity };

// What one tap of the level button buys, for a grave and for the upgrades.
// Prices are written out from the price lists: grave 1 of world 1 costs 120
// per level it starts from; upgrades take the game's own price of each level.
struct Case {
  const char* name;
  Target target;
  BuyMode mode;
  int level;    // before the tap
  double gold;  // before the tap
  int levelAfter;
  double goldAfter;                        // for the grave; upgrades check the sum of their levels' prices
                                           // (gold -1: one short of the level after levelAfter)
  std::vector<std::pair<int, int>> steps;  // grave level reached, star step it starts
  const char* event;                       // the analytics purchase, or "" for none
};

class BuyManyTest : public ::testing::Test {
 public:
  void OnLevel() { journal.push_back("level " + std::to_string(GraveAt(0).info->GetLevel())); }
  void OnStep(bool) { journal.push_back("step " + std::to_string(GraveAt(0).info->step)); }

 protected:
  BuyManyTest* Self() { return this; }
  void SetUp() override {
    game = std::make_unique<test::GameHarness>(dir.Path(), "loop");
    AnalyticsLog::SetFolder(dir.Path());
    ASSERT_FALSE(GuideMgr::Instance().IsGuide());
  }
  void TearDown() override {
    AnalyticsLog::SetFolder({});
    game.reset();
  }

  void Record(const test::BusRecorder::Message& m) {
    switch (m.type) {
      case SendType::GoldChange:
        journal.push_back(GoldLine(Gold()));
        break;
      case SendType::UpgradeGrave:
        journal.push_back("UpgradeGrave");
        break;
      case SendType::ShowRate:
        journal.push_back("ShowRate " + std::to_string(m.payload.at(1).AsInt()));
        break;
      case SendType::UpgradeSuccess:
        journal.push_back("UpgradeSuccess");
        break;
      default:
        break;
    }
  }

  static UpgradeItemView& Row(Target t) {
    UpgradeWindow* w = UpgradeWindow::Instance();
    return *w->viewList.at(static_cast<std::size_t>(t) - 1);
  }
  test::TempDir dir;
  std::unique_ptr<test::GameHarness> game;
  std::vector<std::string> journal;
};

TEST_F(BuyManyTest, OneTapBuysItsLevelsOneByOneAtTheirOwnPrices) {
  const std::vector<Case> cases = {
      // 3 -> 13 costs 120 x (3 + ... + 12) = 9000, past the steps at 5 and 10
      // and the rating prompt's level 5.
      {"x10 at a star step", Target::Grave, BuyMode::Ten, 3, 10000, 13, 1000, {{5, 2}, {10, 3}}, "Buy_grave:1:1:10"},
      {"x1 buys one", Target::Grave, BuyMode::One, 3, 10000, 4, 9640, {}, ""},
      // 20 -> 25: 120 x (20 + ... + 24) = 13200, and no further however rich.
      {"Max at the top level", Target::Grave, BuyMode::Max, 20, 1e6, 25, 986800, {{25, 5}}, "Buy_grave:1:1:5"},
      {"x10 stops at the top",
       Target::Grave,
       BuyMode::Ten,
       22,
       1e6,
       25,
       1e6 - 120 * (22 + 23 + 24),
       {{25, 5}},
       "Buy_grave:1:1:3"},
      // 120 x (1 + 2 + 3) = 720 would buy three; one short buys two.
      {"Max with too little gold", Target::Grave, BuyMode::Max, 1, 719, 3, 359, {}, "Buy_grave:1:1:2"},
      {"Max with gold for exactly three", Target::Grave, BuyMode::Max, 1, 720, 4, 0, {}, "Buy_grave:1:1:3"},
      {"x10 with too little gold", Target::Grave, BuyMode::Ten, 6, 2570, 9, 50, {}, "Buy_grave:1:1:3"},
      {"x10 with gold for none", Target::Grave, BuyMode::Ten, 6, 719, 6, 719, {}, ""},
      {"Speed Max at the top", Target::Speed, BuyMode::Max, 16, 1e12, 20, 0, {}, "Buy_upgrade:1:2:4"},
      {"Capacity x10 at the top", Target::Capacity, BuyMode::Ten, 2, 1e12, 9, 0, {}, "Buy_upgrade:1:3:7"},
      {"Hire Max with too little gold", Target::Hire, BuyMode::Max, 1, -1, 3, 0, {}, "Buy_upgrade:1:1:2"},
  };
  GraveItemInfo& grave = *GraveAt(0).info;
  grave.upgradeAction.Add(Self(), &BuyManyTest::OnLevel);
  grave.stepAddAction.Add(Self(), &BuyManyTest::OnStep);
  test::BusRecorder bus;
  bus.onMessage = [this](const test::BusRecorder::Message& m) { Record(m); };
  std::size_t eventsBefore = 0;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> expected;
    double goldBefore = c.gold;
    double price = 0;
    if (c.target == Target::Grave) {
      if (WindowMgr::Instance().IsOpen("UpgradeWindow")) {
        WindowMgr::Instance().CloseWindow<UpgradeWindow>();
        game->RunSeconds(0.5);
      }
      grave.SetLevel(c.level);
      grave.RefreshData();
      CurrencyMgr::Instance().SetGold(c.gold);
      // Open the panel with a tap on the grave, unless it is open already.
      if (!GraveAt(0).graveUI->CheckEnable()) {
        Time::SetTimeScale(1.0f);
        test::Tap(*game, GraveAt(0).btnUpgradeGrave->GetGameObject(), {0.0f, 1.2f, 0.0f});
        game->Step(20);  // the panel pops open on game time
      }
      // Play stands still from here (no ghost pays, nobody walks): the
      // journal and the gold hear only the tap. Taps and windows run on.
      Time::SetTimeScale(0.0f);
      GraveUI& panel = *GraveAt(0).graveUI;
      ASSERT_TRUE(panel.CheckEnable());
      ASSERT_TRUE(Active(panel.btnMulti));
      while (BuyMany::Instance().Mode() != c.mode) test::Tap(*game, panel.btnMulti->GetGameObject());
      EXPECT_EQ(panel.txtMulti->GetText(), BuyMany::Name(c.mode));
      double left = c.gold;
      for (int level = c.level; level < c.levelAfter; ++level) {
        left -= 120.0 * level;
        price += 120.0 * level;
        expected.push_back(GoldLine(left));
        expected.push_back("level " + std::to_string(level + 1));
        for (const auto& [at, step] : c.steps)
          if (at == level + 1) expected.push_back("step " + std::to_string(step));
        expected.push_back("UpgradeGrave");
        expected.push_back("ShowRate " + std::to_string(level + 1));
      }
      const int count = c.levelAfter - c.level;
      const std::string caption = c.mode == BuyMode::One || count == 0
                                      ? ToolMgr::ACNum(grave.GetUpgradeCost(-1), false, 3)
                                      : "x" + std::to_string(count) + "  " + ToolMgr::ACNum(price, false, 3);
      EXPECT_EQ(panel.txtUpgradeCost->GetText(), caption) << "before the tap";
      const std::uint64_t generation = DiskGeneration(dir.Path());
      journal.clear();
      test::Tap(*game, panel.btnUpgrade->GetGameObject());
      game->Step(3);
      EXPECT_EQ(grave.GetLevel(), c.levelAfter);
      EXPECT_EQ(Gold(), c.goldAfter);
      EXPECT_EQ(journal, expected);
      EXPECT_EQ(DiskGeneration(dir.Path()), generation + (count > 0 ? 1 : 0)) << "one tap, one save point";
      const bool ratePrompt = c.level < 5 && c.levelAfter >= 5;
      EXPECT_EQ(WindowMgr::Instance().IsOpen("RateWindow"), ratePrompt);
      if (ratePrompt) {
        WindowMgr::Instance().CloseWindow("RateWindow");
        game->RunSeconds(0.5);
      }
    } else {
      Time::SetTimeScale(0.0f);
      WindowMgr::Instance().OpenWindow<UpgradeWindow>();
      game->RunSeconds(0.5);
      UpgradeItemView& row = Row(c.target);
      UpgradeInfo& info = *row.info;
      info.SetLevel(c.level);
      for (int level = c.level; level < c.levelAfter; ++level) price += info.CostAt(level);
      // One gold short of the last level asked for stops the tap before it.
      goldBefore = c.gold < 0 ? price + info.CostAt(c.levelAfter) - 1 : c.gold;
      CurrencyMgr::Instance().SetGold(goldBefore);
      ASSERT_TRUE(Active(row.btnMulti));
      while (BuyMany::Instance().Mode() != c.mode) row.btnMulti->Press();
      for (auto& other : UpgradeWindow::Instance()->viewList)
        EXPECT_EQ(other->txtMulti->GetText(), BuyMany::Name(c.mode)) << "one switch for every row";
      double left = goldBefore;
      for (int level = c.level; level < c.levelAfter; ++level) {
        left -= info.CostAt(level);
        expected.push_back(GoldLine(left));
        expected.push_back("UpgradeSuccess");
      }
      const int count = c.levelAfter - c.level;
      EXPECT_EQ(row.txtCost->GetText(), "x" + std::to_string(count) + "  " + ToolMgr::ACNum(price, false, 3))
          << "before the tap";
      const std::uint64_t generation = DiskGeneration(dir.Path());
      journal.clear();
      row.btnUpgrade->Press();
      game->Step(3);
      EXPECT_EQ(info.GetLevel(), c.levelAfter);
      EXPECT_EQ(Gold(), left);
      EXPECT_EQ(journal, expected);
      EXPECT_EQ(DiskGeneration(dir.Path()), generation + 1) << "one tap, one save point";
    }
    const std::vector<std::string> events = AnalyticsEvents(dir.Path());
    ASSERT_GE(events.size(), eventsBefore);
    const std::vector<std::string> added(events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end());
    EXPECT_EQ(added, *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    eventsBefore = events.size();
  }
  grave.upgradeAction.Remove(Self(), &BuyManyTest::OnLevel);
  grave.stepAddAction.Remove(Self(), &BuyManyTest::OnStep);
  Time::SetTimeScale(1.0f);
}

// While the tutorial runs the switch is hidden and a tap buys one level
// whatever is stored, so the tutorial's hire ends after exactly one Hire;
// once it is over the stored switch shows and counts again.
TEST(BuyManyTutorialTest, TheSwitchIsHiddenAndOneHireEndsTheHireStep) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  GuideMgr& guide = GuideMgr::Instance();
  ASSERT_TRUE(guide.IsGuide());
  BuyMany::Instance().SetMode(BuyMode::Max);
  GraveItemView& grave = GraveAt(0);
  grave.info->Unlock();  // free, as at the tutorial's own step
  CurrencyMgr::Instance().SetGold(1e12);
  guide.SetCurGuideType(GuideType::UpgradeHire);
  Send::SendMsg(SendType::SetGuide, Send::Empty());
  WindowMgr::Instance().OpenWindow<UpgradeWindow>();
  game.RunSeconds(0.6);
  UpgradeWindow* window = UpgradeWindow::Instance();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->viewList.size(), 3u);
  for (auto& row : window->viewList) {
    EXPECT_FALSE(Active(row->btnMulti)) << "switch shown during the tutorial";
    EXPECT_EQ(row->txtCost->GetText().find('x'), std::string::npos) << row->txtCost->GetText();
  }
  EXPECT_FALSE(GraveAt(0).graveUI->btnMulti->GetGameObject().ActiveSelf());

  UpgradeItemView& hire = *window->viewList.front();
  ASSERT_EQ(hire.info->refUpgrade.UpgradeType, UpgradeType::Hire);
  const int level = hire.info->GetLevel();
  hire.btnUpgrade->Press();
  game.RunSeconds(0.5);
  EXPECT_EQ(hire.info->GetLevel(), level + 1);
  EXPECT_FALSE(WindowMgr::Instance().IsOpen("UpgradeWindow"));
  EXPECT_EQ(guide.CurGuideType(), GuideType::LookAtDeath);

  guide.SetIsGuide(false);
  ASSERT_EQ(grave.info->GetUnlockState(), UnlockState::Unlock);
  grave.RefreshUI();
  EXPECT_TRUE(grave.graveUI->btnMulti->GetGameObject().ActiveSelf());
  EXPECT_EQ(grave.graveUI->txtMulti->GetText(), "Max");
  EXPECT_EQ(grave.graveUI->txtUpgradeCost->GetText().rfind("x24  ", 0), 0u) << grave.graveUI->txtUpgradeCost->GetText();
}

// The switch is kept in the store; a value the game does not know plays as
// x1 and says so, and the next choice writes a known value again.
TEST(BuyManyStoreTest, TheSwitchIsKeptAndAnUnknownValueBuysOne) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "loop");
  BuyMany::Instance().SetMode(BuyMode::Ten);
  game.Restart();
  EXPECT_EQ(BuyMany::Instance().Mode(), BuyMode::Ten);
  EXPECT_EQ(LocalSave::GetString(BuyMany::kKey, ""), "x10");

  LocalSave::SetString(BuyMany::kKey, "x100");
  test::LogCapture log;
  game.Restart();
  EXPECT_EQ(BuyMany::Instance().Mode(), BuyMode::One);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "BuyMultiplier")) << log.Dump();
  BuyMany::Instance().Cycle();
  EXPECT_EQ(LocalSave::GetString(BuyMany::kKey, ""), "x10");
}

}  // namespace
}  // namespace reaper

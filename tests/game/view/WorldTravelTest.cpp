#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/actors/DeathMgr.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/GainProxy.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/actors/PeopleProxy.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/model/ADMgr.h"
#include "game/model/ADType.h"
#include "game/model/GraveInfo.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/HouseInfo.h"
#include "game/model/HouseItemInfo.h"
#include "game/model/ModelGold.h"
#include "game/model/ModelHooks.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/UpgradeType.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/BusRecorder.h"
#include "support/game/GameHarness.h"
#include "tests/game/view/ViewTestSupport.h"

namespace reaper {
namespace {

WorldMgr& Worlds() { return WorldMgr::Instance(); }
WorldView* View() { return WorldViewMgr::Instance().View(); }
bool GateShown() { return View() && View()->GateShown(); }
// The views refresh the gate on a gold change, as they do their prices.
void Refresh() { Send::SendMsg(SendType::GoldChange, Send::Empty()); }

GameObject* ActiveWorld(Scene& scene, int id) {
  for (GameObject* go : test::FindAll(scene, "World" + std::to_string(id) + "(Clone)"))
    if (go->ActiveInHierarchy()) return go;
  return nullptr;
}

// Travel to the next world with just enough gold for its gate and the start there.
WorldMgr::TravelResult TravelOn(int id) {
  CurrencyMgr::Instance().SetGold(Worlds().GetGatePrice(id) + Worlds().GetStartReserve(id));
  return Worlds().Travel(id);
}

// The gate stands exactly when the world is complete: one grave not yet
// working or one house not yet built keeps it shut.
TEST(WorldTravelTest, GateShowsExactlyWhenEveryGraveWorksAndEveryHouseIsBuilt) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  WorldInfo* world = Worlds().CurWorld();
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(Worlds().IsCurWorldComplete());
  Refresh();
  EXPECT_TRUE(GateShown()) << "the finished first world opens its gate";

  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::function<void()> mend;
  };
  GraveInfo& graves = *world->graveInfo;
  HouseInfo& houses = *world->houseInfo;
  const Case cases[] = {
      {"last grave for sale", [&] { graves.At(9)->SetUnlockState(UnlockState::WaitLock); },
       [&] { graves.At(9)->SetUnlockState(UnlockState::Unlock); }},
      {"last grave locked", [&] { graves.At(9)->SetUnlockState(UnlockState::Lock); },
       [&] { graves.At(9)->SetUnlockState(UnlockState::Unlock); }},
      {"last house building", [&] { houses.InfoList()[4]->SetState(UnlockState::WaitLock); },
       [&] { houses.InfoList()[4]->SetState(UnlockState::Unlock); }},
      {"last house for sale", [&] { houses.InfoList()[4]->SetState(UnlockState::Lock); },
       [&] { houses.InfoList()[4]->SetState(UnlockState::Unlock); }},
  };
  for (const Case& c : cases) {
    c.spoil();
    Refresh();
    EXPECT_FALSE(Worlds().IsCurWorldComplete()) << c.name;
    EXPECT_FALSE(GateShown()) << c.name;
    EXPECT_EQ(Worlds().CheckTravel(2), WorldMgr::TravelResult::NotOpenable) << c.name;
    c.mend();
    Refresh();
    EXPECT_TRUE(GateShown()) << c.name << ": mended";
  }
}

TEST(WorldTravelTest, ANewGameHasNoGate) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  game.RunSeconds(1.0);
  EXPECT_FALSE(GateShown());
  EXPECT_EQ(Worlds().CheckTravel(2), WorldMgr::TravelResult::NotOpenable);
  EXPECT_EQ(Worlds().Travel(2), WorldMgr::TravelResult::NotOpenable);
  EXPECT_EQ(Worlds().GetCurWorldID(), 1);
}

// A travel puts the old world's scene away (no person, ghost, reaper or
// pop-up of it is left) and builds the new one: its world object and one
// reaper per Hire level of the new world. The boosts end, each with UseAD
// false, and the gate's price is paid exactly once.
TEST(WorldTravelTest, TravelTearsDownTheOldSceneAndBuildsTheNewOne) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  Scene& scene = game.GetEngine().GetScene();
  game.RunSeconds(20.0);  // people, ghosts and pop-ups about
  ASSERT_FALSE(PeopleMgr::Instance().PeopleList().empty());
  ASSERT_GT(DeathMgr::Instance().DeathList().size(), 1u);
  std::vector<GameObject*> oldActors;
  for (PeopleProxy* p : PeopleMgr::Instance().PeopleList()) oldActors.push_back(&p->GetGameObject());
  for (GhostProxy* g : PeopleMgr::Instance().GhostList()) oldActors.push_back(&g->GetGameObject());
  for (DeathProxy* d : DeathMgr::Instance().DeathList()) oldActors.push_back(&d->GetGameObject());
  for (ADType type : {ADType::DoubleGain, ADType::Speed, ADType::Bat})
    Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(type)});
  ASSERT_NE(ActiveWorld(scene, 1), nullptr);

  const double price = Worlds().GetGatePrice(2);
  const double reserve = Worlds().GetStartReserve(2);
  ASSERT_GT(price, 0.0);
  // Gold just short of the price and the new world's start stays where it is.
  CurrencyMgr::Instance().SetGold(price + reserve * 0.99);
  EXPECT_EQ(Worlds().Travel(2), WorldMgr::TravelResult::TooPoor);
  EXPECT_EQ(Worlds().GetCurWorldID(), 1);
  EXPECT_DOUBLE_EQ(reserve, 4.0e12) << "world 2's first grave and first Hire level";
  CurrencyMgr::Instance().SetGold(price * 1.5);
  test::BusRecorder bus;
  ASSERT_EQ(Worlds().Travel(2), WorldMgr::TravelResult::Done);

  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), price * 0.5);
  EXPECT_EQ(Worlds().GetCurWorldID(), 2);
  EXPECT_EQ(LocalSave::GetInt(WorldMgr::CUR_WORLD_ID, 0), 2);
  for (ADType type : {ADType::DoubleGain, ADType::Speed, ADType::Bat})
    EXPECT_FALSE(ADMgr::Instance().InUse(type)) << static_cast<int>(type);
  int stops = 0;
  for (const auto& m : bus.Messages())
    if (m.type == SendType::UseAD && !m.payload.empty() && !m.payload[0].AsBool()) ++stops;
  EXPECT_EQ(stops, 3) << "each running boost hears that it stopped";
  EXPECT_EQ(bus.Count(SendType::ChangeWorld), 1);
  EXPECT_EQ(bus.Count(SendType::RefreshWorld), 1);
  EXPECT_LT(bus.IndexOf(SendType::ChangeWorld), bus.IndexOf(SendType::RefreshWorld));

  EXPECT_EQ(ActiveWorld(scene, 1), nullptr) << "the first world's object is back in the pool";
  EXPECT_NE(ActiveWorld(scene, 2), nullptr);
  EXPECT_TRUE(PeopleMgr::Instance().PeopleList().empty());
  EXPECT_TRUE(PeopleMgr::Instance().GhostList().empty());
  EXPECT_EQ(GainProxy::LiveCount(), 0u);
  const auto& reapers = DeathMgr::Instance().DeathList();
  const float hire = UpgradeMgr::Instance().GetValue(UpgradeType::Hire);
  EXPECT_EQ(static_cast<float>(reapers.size()), std::ceil(hire)) << "one reaper per Hire level of world 2";
  for (GameObject* go : oldActors) {
    bool reused = false;
    for (DeathProxy* d : reapers) reused |= &d->GetGameObject() == go;
    if (!reused) {
      EXPECT_FALSE(go->ActiveSelf()) << go->Name() << " of the old world is still out";
    }
  }
  for (const auto& slot : Worlds().WorldDic().at(1)->graveInfo->InfoList())
    EXPECT_EQ(slot->GetWaitCount(), 0) << "the old world's queues left with its ghosts";

  // World 2 plays from its own start: its first grave for sale, its first house free.
  WorldInfo* second = Worlds().CurWorld();
  EXPECT_EQ(second->graveInfo->At(0)->GetUnlockState(), UnlockState::WaitLock);
  EXPECT_DOUBLE_EQ(second->GetUnlockCostByIndex(0), 2.0e12);
  EXPECT_DOUBLE_EQ(second->houseInfo->InfoList()[0]->GetUnlockCost(), 0.0);
  EXPECT_DOUBLE_EQ(Worlds().SecondIncome, 0.0);
  game.RunSeconds(5.0);
  EXPECT_NE(ActiveWorld(scene, 2), nullptr);
}

// The old world keeps what it had, a save made in world 2 starts in world 2
// with its scene, and the way back costs nothing.
TEST(WorldTravelTest, SaveInTheSecondWorldLoadsThereAndTheReturnKeepsTheFirst) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  std::vector<int> levels;
  for (const auto& slot : Worlds().CurWorld()->graveInfo->InfoList()) levels.push_back(slot->GetLevel());
  ASSERT_EQ(TravelOn(2), WorldMgr::TravelResult::Done);
  CurrencyMgr::Instance().SetGold(Worlds().GetUnlockCostByIndex(0));
  Worlds().CurWorld()->graveInfo->At(0)->Unlock();
  ASSERT_EQ(Worlds().CurWorld()->graveInfo->At(0)->GetUnlockState(), UnlockState::Unlock);

  game.Restart();
  Scene& scene = game.GetEngine().GetScene();
  EXPECT_EQ(Worlds().GetCurWorldID(), 2);
  EXPECT_NE(ActiveWorld(scene, 2), nullptr);
  EXPECT_EQ(ActiveWorld(scene, 1), nullptr);
  EXPECT_EQ(Worlds().CurWorld()->graveInfo->At(0)->GetUnlockState(), UnlockState::Unlock);
  EXPECT_TRUE(Worlds().IsOpened(2));
  EXPECT_FALSE(Worlds().IsOpened(3));
  Refresh();
  EXPECT_TRUE(GateShown()) << "the gate leads back to the first world";

  const double gold = 12345.0;
  CurrencyMgr::Instance().SetGold(gold);
  EXPECT_DOUBLE_EQ(Worlds().GetGatePrice(1), 0.0);
  ASSERT_EQ(Worlds().Travel(1), WorldMgr::TravelResult::Done);
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), gold) << "an opened world costs nothing";
  EXPECT_NE(ActiveWorld(scene, 1), nullptr);
  EXPECT_TRUE(Worlds().IsCurWorldComplete());
  for (int i = 0; i < GraveInfo::MAX_GRAVE; ++i)
    EXPECT_EQ(Worlds().CurWorld()->graveInfo->At(i)->GetLevel(), levels[i]) << i;
  EXPECT_EQ(test::FindAll(scene, "grave_10(Clone)").size() >= 1, true);
  game.RunSeconds(5.0);
  EXPECT_GT(Worlds().SecondIncome, 0.0);
  EXPECT_FALSE(PeopleMgr::Instance().PeopleList().empty()) << "the first world's houses release people again";
}

// A world whose scene is missing is refused with a message; the player stays.
TEST(WorldTravelTest, AWorldWithoutItsSceneIsRefused) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  Scene& scene = game.GetEngine().GetScene();
  auto real = ModelHooks::hasWorldScene;
  ModelHooks::hasWorldScene = [real](int id) { return id != 2 && real(id); };
  const double gold = 2.0 * Worlds().GetGatePrice(2);
  CurrencyMgr::Instance().SetGold(gold);
  test::LogCapture log;
  EXPECT_EQ(Worlds().Travel(2), WorldMgr::TravelResult::NoScene);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "its scene template is missing")) << log.Dump();
  EXPECT_EQ(Worlds().GetCurWorldID(), 1);
  EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), gold);
  EXPECT_NE(ActiveWorld(scene, 1), nullptr);
  EXPECT_FALSE(Worlds().IsOpened(2));
  ModelHooks::hasWorldScene = real;
  EXPECT_TRUE(WorldViewMgr::HasScene(Worlds().WorldDic().rbegin()->first)) << "every world of the table has its scene";
  EXPECT_FALSE(WorldViewMgr::HasScene(Worlds().WorldDic().rbegin()->first + 1));
}

// The last world's top prices and gains stay finite, print in the short
// form, and each purchase at them lowers the gold without taking it below 0.
TEST(WorldTravelTest, TheLastWorldsNumbersStayFiniteAndExactAtTheirTopPrices) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  const auto& dic = Worlds().WorldDic();
  ASSERT_GE(dic.size(), 5u) << "at least five worlds in the table";
  WorldInfo& last = *dic.rbegin()->second;
  const double prices[] = {
      last.GetUnlockCostByIndex(GraveInfo::MAX_GRAVE - 1),
      last.GetUpgradeCost(GraveInfo::MAX_GRAVE - 1, GraveItemInfo::MAX_LEVEL),
      Worlds().GetGatePrice(last.refWorld.Index),
  };
  GraveItemInfo& top = *last.graveInfo->At(GraveInfo::MAX_GRAVE - 1);
  const double topGain = top.GetGain() * top.GetPrestigeProfit(top.maxPrestige) * 2.0;  // doubled income
  EXPECT_TRUE(std::isfinite(topGain));
  EXPECT_NE(ToolMgr::ACNum(topGain, false, 3).find_first_of("0123456789"), std::string::npos);
  for (double price : prices) {
    ASSERT_TRUE(std::isfinite(price)) << price;
    ASSERT_GT(price, 0.0);
    const std::string shown = ToolMgr::ACNum(price, false, 3);
    EXPECT_EQ(shown.find("inf"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("e+"), std::string::npos) << shown;
    // Gold of one price and a half, then of exactly the price.
    for (double gold : {price * 1.5, price, price + topGain * 3600.0}) {
      CurrencyMgr::Instance().SetGold(gold);
      ASSERT_TRUE(ModelGold::Spend(price, "test"));
      const double after = CurrencyMgr::Instance().Gold();
      EXPECT_LT(after, gold) << shown;
      EXPECT_GE(after, 0.0) << shown;
      EXPECT_TRUE(std::isfinite(after));
    }
  }
}

}  // namespace
}  // namespace reaper

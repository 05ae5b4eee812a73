/*
 * Plays whole games from the "loop" preset in a temporary directory and checks the income loop
 * from house to purse. GameHarness advances game time by whole seconds, LoopWatch tallies bus
 * messages meanwhile, and the tests compare those tallies with the state held by the manager
 * singletons. One test follows people to death, ghosts into the grave and gold into CurrencyMgr,
 * with and without double income. The other fills the street and checks that the house stops and
 * resumes. The game has to exist before the watch, so start-up messages are not counted.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/actors/ActorHooks.h"
#include "game/actors/DeathMgr.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/GainProxy.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/actors/PeopleProxy.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "game/model/HouseItemInfo.h"
#include "game/model/WorldMgr.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper::test {
namespace {

// What the bus says about the loop: people released, ghosts entering (which
// grave, what each paid), pop-ups shown.
struct LoopWatch {
  LoopWatch() {
    Send::RegisterMsg(SendType::CreatePeople, this, &LoopWatch::OnCreate);
    Send::RegisterMsg(SendType::RemovePeople, this, &LoopWatch::OnKill);
    Send::RegisterMsg(SendType::RemoveGhost, this, &LoopWatch::OnEnter);
  }
  // Each registration is undone with the same type, object and method. The tests declare the watch
  // after the harness, so it leaves the bus while the game is still alive.
  ~LoopWatch() {
    Send::UnregisterMsg(SendType::CreatePeople, this, &LoopWatch::OnCreate);
    Send::UnregisterMsg(SendType::RemovePeople, this, &LoopWatch::OnKill);
    Send::UnregisterMsg(SendType::RemoveGhost, this, &LoopWatch::OnEnter);
  }
  void OnCreate(MsgArgs) { ++released; }
  void OnKill(MsgArgs) { ++killed; }
  void OnEnter(MsgArgs a) {
    GhostProxy* g = a[0].As<GhostProxy>();
    if (!g) return;
    ++entered;
    // With no hook set nothing is counted here, so the later comparison with entered fails instead
    // of the call crashing.
    if (ActorHooks::getWaitGrave && g->TargetGrave() == ActorHooks::getWaitGrave(0)) ++enteredGrave0;
    gains += g->gain;
  }
  int released = 0, killed = 0, entered = 0, enteredGrave0 = 0;
  double gains = 0.0;
};

// The pop-ups over the graves that are up now, with their texts.
int CountPopups(const std::string& text) {
  int n = 0;
  const Transform* pool = ObjectPool::Instance().PoolTrans();
  for (int i = 0; pool && i < pool->ChildCount(); ++i) {
    const GameObject& o = pool->GetChild(i)->GetGameObject();
    // Inactive children of the pool root are not on show, so their old text must not count.
    if (!o.ActiveSelf()) continue;
    if (auto* g = o.GetComponent<GainProxy>(); g && g->txtGain && g->txtGain->GetText() == text) ++n;
  }
  return n;
}

TEST(GameLoop, HousesReleasePeopleWhoseGhostsEnterTheFirstGraveAndPayTheirGains) {
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "double income" : "normal income");
    TempDir dir;
    GameHarness game(dir.Path(), "loop");
    LoopWatch watch;
    ASSERT_EQ(CurrencyMgr::Instance().Gold(), 0.0) << "the preset starts with no gold";
    ASSERT_EQ(DeathMgr::Instance().DeathList().size(), 1u);
    // Sent before any game second runs, so every ghost of this pass pays double.
    if (doubled) Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::DoubleGain)});
    const double gain = WorldMgr::Instance().CurWorld()->graveInfo->At(0)->gain;
    bool sawPopup = false;
    // Stops at the third ghost or after 40 game seconds. Pop-ups are looked for after each second
    // and the result sticks, since one may be gone by the end.
    for (int s = 0; s < 40 && watch.entered < 3; ++s) {
      game.RunSeconds(1);
      sawPopup = sawPopup || CountPopups(GainProxy::GainText(gain, doubled)) > 0;
    }
    EXPECT_GT(watch.released, 0);
    // Somebody killed may still be a ghost on the way, so killed can run ahead of entered.
    EXPECT_GE(watch.killed, watch.entered);
    ASSERT_GE(watch.entered, 3) << "released " << watch.released << ", killed " << watch.killed;
    EXPECT_EQ(watch.enteredGrave0, watch.entered) << "only grave 0 works in this preset";
    EXPECT_DOUBLE_EQ(watch.gains, gain * watch.entered);
    // Doubling applies to the gold, not to the ghost's own gain: three ghosts of gain g sum to 3g
    // in both passes, but leave 6g in the purse when doubled.
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), watch.gains * (doubled ? 2.0 : 1.0));
    EXPECT_TRUE(sawPopup) << "each ghost shows " << GainProxy::GainText(gain, doubled) << " over the grave";
  }
}

TEST(GameLoop, AFullStreetHoldsTheHouseBackUntilSomeoneDies) {
  TempDir dir;
  GameHarness game(dir.Path(), "loop");
  // Nobody hunts: the street fills up to ten for the one house.
  DeathMgr::Instance().DeathList()[0]->GetGameObject().SetActive(false);
  LoopWatch watch;
  game.RunSeconds(25);
  PeopleMgr& people = PeopleMgr::Instance();
  ASSERT_EQ(people.MaxCount(), 10);
  EXPECT_EQ(people.PeopleList().size(), 10u);
  EXPECT_EQ(watch.released, 10);
  HouseItemInfo& house = *WorldMgr::Instance().CurWorld()->houseInfo->InfoList()[0];
  // Read once the street is full. Five more seconds must leave the value unchanged, so the house
  // neither counts on nor starts over.
  const float held = house.createTimer;
  game.RunSeconds(5);
  EXPECT_EQ(watch.released, 10) << "no release while the street is full";
  EXPECT_FLOAT_EQ(house.createTimer, held) << "the house timer waits for room";

  // A tap frees a place once its ghost has left the body: the house goes on.
  PeopleProxy* first = nullptr;
  // Only walking or waiting people qualify. The loop has no break, so the last match is the one
  // tapped; any would do.
  for (PeopleProxy* p : people.PeopleList())
    if (p->State() == PeopleState::MoveAround || p->State() == PeopleState::MoveWait) first = p;
  ASSERT_NE(first, nullptr);
  first->ClickKill();
  game.RunSeconds(6);
  // One death makes room for exactly one release: 10 + 1 released in total, and ten on the street
  // again.
  EXPECT_EQ(watch.released, 11);
  EXPECT_EQ(people.PeopleList().size(), 10u);
}

}  // namespace
}  // namespace reaper::test

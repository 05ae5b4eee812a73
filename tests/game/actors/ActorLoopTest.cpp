/*
 * Plays the whole loop in a stepped test world, from people let out to ghosts entering a grave,
 * and checks the income and the carry badge that come of it. Release sends the CreatePeople
 * messages, the game is then stepped, and the results are read from the manager singletons.
 * EnterWatch listens beside it and adds up what the entering ghosts were worth.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/nav/NavMeshSurface.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/DeathMgr.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/actors/PeopleProxy.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "support/LogCapture.h"
#include "tests/game/actors/ActorWorld.h"

namespace reaper::test {
namespace {

// Watches the ghosts that enter a grave, with what each paid.
struct EnterWatch {
  // The message system is handed this object's own address, so the destructor has to unregister
  // the same pair; otherwise a later RemoveGhost would call into a watch that has gone out of
  // scope.
  EnterWatch() { Send::RegisterMsg(SendType::RemoveGhost, this, &EnterWatch::OnRemove); }
  ~EnterWatch() { Send::UnregisterMsg(SendType::RemoveGhost, this, &EnterWatch::OnRemove); }
  void OnRemove(MsgArgs args) {
    if (GhostProxy* g = args[0].As<GhostProxy>()) {
      ++entered;
      gains += g->gain;
    }
  }
  int entered = 0;
  double gains = 0.0;
};

void Release(ActorWorld& w, int n) {
  for (int i = 0; i < n; ++i)
    Send::SendMsg(SendType::CreatePeople, {MsgValue(w.createPoint), MsgValue(w.outPoint), MsgValue(false)});
}

TEST(ActorLoop, PeopleAreKilledTheirGhostsQueueAndEnterAndTheBalanceGrowsByExactlyTheirGains) {
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "double income" : "normal income");
    ActorWorld w;
    EnterWatch watch;
    // Switched on before anyone is released, so that each gain of this round falls under it.
    if (doubled) Send::SendMsg(SendType::UseAD, {MsgValue(true), MsgValue(ADType::DoubleGain)});
    const double before = CurrencyMgr::Instance().Gold();
    Release(w, 3);
    ASSERT_EQ(PeopleMgr::Instance().PeopleList().size(), 3u);
    w.Game().RunSeconds(45);
    EXPECT_GE(watch.entered, 3) << "three people released, three ghosts should have entered grave 0";
    EXPECT_GT(watch.gains, 0.0);
    // The watch adds up each ghost's own gain, without the doubling: gains of 30 must raise the
    // balance by 30 normally and by 60 with double income.
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - before, watch.gains * (doubled ? 2.0 : 1.0));
    EXPECT_TRUE(PeopleMgr::Instance().PeopleList().empty());
    EXPECT_TRUE(PeopleMgr::Instance().GhostList().empty());
  }
}

// The badge over a reaper carrying ghosts reads "2/5" after a small ghost
// glyph, not ":2/5".
TEST(ActorLoop, TheCarryBadgeCountsGhostsBesideAGhostGlyph) {
  ActorWorld w(ActorSetup{1, 4});  // one reaper that carries five
  Release(w, 2);                   // never full: the badge stays up
  ASSERT_FALSE(DeathMgr::Instance().DeathList().empty());
  DeathProxy* reaper = DeathMgr::Instance().DeathList().front();
  // Gives up after 1800 steps, 30 s at 60 a second; the assertion that follows turns a timeout
  // into a failure.
  for (int frame = 0; frame < 60 * 30 && reaper->FollowList().size() < 2; ++frame) w.Game().Step();
  ASSERT_EQ(reaper->FollowList().size(), 2u);
  Transform& t = reaper->GetTransform();
  Transform* badge = t.Find("ghostCapacity");
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->GetGameObject().ActiveSelf());
  Transform* count = t.Find("ghostCapacity/txtCount");
  Transform* glyph = t.Find("ghostCapacity/icon");
  ASSERT_TRUE(count && glyph);
  EXPECT_EQ(count->GetGameObject().GetComponent<Text>()->GetText(), "2/5");
  Image* image = glyph->GetGameObject().GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->SpriteName(), "ghostGlyph");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(REAPER_ASSETS_DIR) / "Atlas/UI/ghostGlyph.png"));
}

}  // namespace
}  // namespace reaper::test

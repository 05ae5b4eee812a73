#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/actors/BatProxy.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "game/model/GraveInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/WorldInfo.h"
#include "game/model/WorldMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveUI.h"
#include "game/view/GraveView.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/TempDir.h"
#include "tests/game/view/ViewTestSupport.h"

namespace reaper {
namespace {

WorldView& World() { return *WorldViewMgr::Instance().View(); }

void Boost(bool on) { Send::SendMsg(SendType::UseAD, {MsgValue(on), MsgValue(ADType::Bat)}); }

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Runs until `done` holds or `seconds` pass; true when it held.
template <class F>
bool RunUntil(test::GameHarness& game, double seconds, F done) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    if (done()) return true;
    game.Step();
  }
  return done();
}

// Under the bat boost the bat flies to the submit point, then keeps visiting
// the grave with the longest queue, screaming beside it; every panel shows the
// halved entry time. When the boost ends it flies back to its exact resting
// pose and can be tapped again.
TEST(BatTest, TheBoostSendsTheBatToTheMostCrowdedGraveAndHomeAgain) {
  test::TempDir dir;
  test::GameHarness game(dir.Path(), "late");
  BatProxy* bat = World().bat;
  ASSERT_NE(bat, nullptr);
  ASSERT_TRUE(bat->GetGameObject().ActiveInHierarchy());
  const Vec3 homePos = bat->GetTransform().Position();
  const Vec3 homeEuler = bat->GetTransform().EulerAngles();
  EXPECT_EQ(World().defaultBatPos, homePos);
  ASSERT_TRUE(bat->clickTrigger->GetGameObject().ActiveSelf());

  // At rest a tap on the bat offers its boost.
  test::Tap(game, bat->clickTrigger->GetGameObject(), {0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(WindowMgr::Instance().IsOpen("ADEvilWindow"));
  WindowMgr::Instance().CloseWindow("ADEvilWindow");
  game.RunSeconds(0.5);

  const int crowded = 6;
  WorldMgr::Instance().CurWorld()->graveInfo->AddOffsetCount(crowded, 5);
  Boost(true);
  EXPECT_FALSE(bat->clickTrigger->GetGameObject().ActiveSelf()) << "no offer while it works";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(World().graveView->viewList[i]->graveUI->txtIntoTime->GetText(), "1.00s");

  const Vec3 submit = World().submitPoint->GetTransform().Position();
  ASSERT_TRUE(RunUntil(game, 5, [&] { return bat->State() == BatState::Move; })) << "never reached the submit point";
  EXPECT_LT(Flat(bat->GetTransform().Position(), submit), 0.5f);
  ASSERT_TRUE(RunUntil(game, 6, [&] { return bat->State() == BatState::Scard; })) << "never reached a grave";
  Transform* grave = World().graveView->viewList[crowded]->GetPoint();
  EXPECT_EQ(bat->TargetGrave(), World().graveView->viewList[crowded].get());
  EXPECT_NEAR(Flat(bat->NavTarget(), grave->Position()), BatProxy::kScardDis, 1e-3f);
  EXPECT_GE(bat->NavTarget().x, grave->Position().x - 1e-3f) << "the hover points lie on the grave's +x side";
  EXPECT_LE(Flat(bat->GetTransform().Position(), bat->NavTarget()), BatProxy::kStopDis + 0.05f);
  game.RunSeconds(0.5);  // it turns to the queue, then its scream shows the scare effect
  ASSERT_NE(bat->scardFX, nullptr);
  EXPECT_TRUE(bat->scardFX->GetGameObject().ActiveSelf());
  // A scream lasts three seconds, then the bat picks the most crowded grave again.
  game.RunSeconds(BatProxy::kScardDuration - 0.4);
  EXPECT_EQ(bat->State(), BatState::Move);
  EXPECT_EQ(bat->TargetGrave(), World().graveView->viewList[crowded].get());

  Boost(false);
  EXPECT_EQ(bat->State(), BatState::Idle);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(World().graveView->viewList[i]->graveUI->txtIntoTime->GetText(), "2.00s");
  ASSERT_TRUE(RunUntil(game, 6, [&] { return bat->clickTrigger->GetGameObject().ActiveSelf(); }))
      << "never settled at home";
  EXPECT_LT((bat->GetTransform().Position() - homePos).Magnitude(), 1e-3f);
  const Vec3 e = bat->GetTransform().EulerAngles();
  EXPECT_NEAR(std::remainder(e.y - homeEuler.y, 360.0f), 0.0f, 0.1f);
  EXPECT_FALSE(bat->nav->Enabled());
}

// With no working grave the crowded-grave query says -1: the bat waits at the
// submit point instead of using it as a grave index, and goes to the first
// grave once one works. A boost that ends during the first flight turns it home.
TEST(BatTest, WithNoWorkingGraveTheBatWaitsAndAnEarlyEndTurnsItHome) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  GuideMgr::Instance().SetCurGuideType(GuideType::FinishGuide);
  GuideMgr::Instance().SetIsGuide(false);
  Send::SendMsg(SendType::SetGuide, Send::Empty());
  BatProxy* bat = World().bat;
  ASSERT_TRUE(bat->GetGameObject().ActiveSelf()) << "the end of the tutorial shows the bat";
  const Vec3 home = bat->GetTransform().Position();
  ASSERT_EQ(WorldMgr::Instance().GetMostGraveIndex(), -1);

  Boost(true);
  game.RunSeconds(0.5);
  Boost(false);
  ASSERT_TRUE(RunUntil(game, 4, [&] { return bat->clickTrigger->GetGameObject().ActiveSelf(); }));
  EXPECT_LT((bat->GetTransform().Position() - home).Magnitude(), 1e-3f) << "the early end stopped the first flight";

  Boost(true);
  ASSERT_TRUE(RunUntil(game, 5, [&] { return bat->State() == BatState::Move; }));
  game.RunSeconds(2.0);
  EXPECT_EQ(bat->TargetGrave(), nullptr);
  EXPECT_EQ(bat->State(), BatState::Move);
  WorldMgr::Instance().CurWorld()->graveInfo->At(0)->Unlock();
  ASSERT_TRUE(RunUntil(game, 8, [&] { return bat->State() == BatState::Scard; }));
  EXPECT_EQ(bat->TargetGrave(), World().graveView->viewList[0].get());
}

}  // namespace
}  // namespace reaper

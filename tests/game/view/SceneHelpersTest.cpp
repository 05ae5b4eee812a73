#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/actors/AutoRecycleFX.h"
#include "game/actors/DoorProxy.h"
#include "game/actors/GainProxy.h"
#include "game/actors/LookAtCamera.h"
#include "game/actors/RotateProxy.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "game/view/GraveItemView.h"
#include "game/view/GraveView.h"
#include "game/view/WorldView.h"
#include "game/view/WorldViewMgr.h"
#include "support/TempDir.h"
#include "tests/game/view/ViewTestSupport.h"

namespace reaper {
namespace {

class SceneHelpersTest : public ::testing::Test {
 protected:
  Scene& GetScene() { return game.GetEngine().GetScene(); }
  test::TempDir dir;
  test::GameHarness game{dir.Path(), "loop"};
};

// The pop-up shows "+" and the short gain, with "X2" while double income
// runs; it rises, and its clip's end event puts it back into the pool, from
// which the next ghost gets the same object rising from the start again.
TEST_F(SceneHelpersTest, GainPopUpShowsTheGainRisesAndReturnsToThePool) {
  struct Case {
    double gain;
    bool doubled;
    const char* text;
  };
  const Case cases[] = {{40, false, "+40"}, {40, true, "+40X2"}, {1234, false, "+1.23K"}, {2.5e6, true, "+2.5MX2"}};
  ObjectPool& pool = ObjectPool::Instance();
  const std::size_t free = pool.FreeCount("FxEarn(Clone)");
  ASSERT_GT(free, 0u) << "the world builds its pop-ups at start";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Send::SendMsg(SendType::UseAD, {MsgValue(c.doubled), MsgValue(ADType::DoubleGain)});
    GameObject* pop = pool.Get("Particle", "FxEarn", false);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pool.FreeCount("FxEarn(Clone)"), free - 1) << "the pool hands out a pop-up it has";
    pop->GetTransform().SetPosition({2, 3, 4});
    auto* proxy = pop->GetComponent<GainProxy>();
    ASSERT_NE(proxy, nullptr);
    proxy->SetText(c.gain);
    EXPECT_EQ(proxy->txtGain->GetText(), c.text);
    Transform* riser = pop->GetTransform().GetChild(0);
    EXPECT_EQ(riser->LocalPosition(), Vec3::Zero());
    game.RunSeconds(0.5);
    EXPECT_GT(riser->Position().y, 3.5f) << "rises over where the ghost put it";
    EXPECT_TRUE(pop->ActiveSelf());
    game.RunSeconds(0.6);
    EXPECT_FALSE(pop->ActiveSelf()) << "the end event never returned the pop-up";
    EXPECT_EQ(pool.FreeCount("FxEarn(Clone)"), free) << "the pop-up went back";
  }
}

struct DoorCase {
  DoorMode mode;
  DoorDir dir;
  float fromX, fromZ;  // the first character, relative to the door
  float left, right;   // the leaves' local yaw once open (single door: left)
};

GameObject* MakeDoor(Scene& scene, DoorMode mode, DoorDir dir) {
  GameObject* door = scene.CreateGameObject("Gate");
  door->SetActive(false);
  door->GetTransform().SetPosition({10, 0, 10});
  for (const char* path : {"door_left", "door_right"}) {
    GameObject* hinge = scene.CreateGameObject(path, &door->GetTransform());
    scene.CreateGameObject("door", &hinge->GetTransform());
  }
  scene.CreateGameObject("Door", &door->GetTransform());
  auto* proxy = door->AddComponent<DoorProxy>();
  proxy->doorMode = mode;
  proxy->doorDir = dir;
  proxy->openDoubleAngle = 80;
  proxy->openSingleAngle = 100;
  door->SetActive(true);  // set up on its first activation, with these settings
  return door;
}

GameObject* MakeWalker(Scene& scene, Vec3 at) {
  GameObject* walker = scene.CreateGameObject("Walker");
  walker->GetTransform().SetPosition(at);
  walker->AddComponent<SphereCollider>();
  return walker;
}

float Yaw(const Transform* t) { return std::remainder(t->LocalEulerAngles().y, 360.0f); }

// Doors swing away from the first character to come in, stay open while
// anyone is inside, and close when the last one has left.
TEST_F(SceneHelpersTest, DoorsSwingAwayFromTheFirstWalkerAndCloseWhenAllHaveLeft) {
  const DoorCase cases[] = {
      {DoorMode::Double, DoorDir::L2R, -1, 0, -80, 80}, {DoorMode::Double, DoorDir::L2R, 1, 0, 80, -80},
      {DoorMode::Double, DoorDir::R2L, 1, 0, 80, -80},  {DoorMode::Double, DoorDir::U2D, 0, 1, 80, -80},
      {DoorMode::Double, DoorDir::D2U, 0, -1, -80, 80}, {DoorMode::Single, DoorDir::L2R, -1, 0, 100, 0},
      {DoorMode::Single, DoorDir::L2R, 1, 0, -100, 0},  {DoorMode::Single, DoorDir::U2D, 0, -1, -100, 0},
  };
  int n = 0;
  for (const DoorCase& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n++));
    GameObject* door = MakeDoor(GetScene(), c.mode, c.dir);
    auto* proxy = door->GetComponent<DoorProxy>();
    const Vec3 d = door->GetTransform().Position();
    GameObject* first = MakeWalker(GetScene(), d + Vec3{c.fromX, 0, c.fromZ});
    GameObject* second = MakeWalker(GetScene(), d - Vec3{c.fromX, 0, c.fromZ});
    proxy->OnTriggerEnter(*first->GetComponent<SphereCollider>());
    proxy->OnTriggerEnter(*second->GetComponent<SphereCollider>());  // from the other side: no new swing
    game.RunSeconds(0.3);
    if (c.mode == DoorMode::Double) {
      EXPECT_NEAR(Yaw(proxy->doorL), c.left, 0.5f);
      EXPECT_NEAR(Yaw(proxy->doorR), c.right, 0.5f);
    } else {
      EXPECT_NEAR(Yaw(proxy->door), c.left, 0.5f);
    }
    proxy->OnTriggerExit(*first->GetComponent<SphereCollider>());
    game.RunSeconds(0.3);
    Transform* leaf = c.mode == DoorMode::Double ? proxy->doorL : proxy->door;
    EXPECT_NEAR(Yaw(leaf), c.left, 0.5f) << "one walker is still inside";
    proxy->OnTriggerExit(*second->GetComponent<SphereCollider>());
    game.RunSeconds(0.3);
    EXPECT_NEAR(Yaw(leaf), 0.0f, 0.5f) << "the door stayed open with nobody in it";
  }
}

// A tap area is no walker: colliders on the tap layer never open a door.
TEST_F(SceneHelpersTest, TapAreasDoNotOpenDoors) {
  GameObject* door = MakeDoor(GetScene(), DoorMode::Single, DoorDir::L2R);
  auto* proxy = door->GetComponent<DoorProxy>();
  GameObject* tapArea = MakeWalker(GetScene(), door->GetTransform().Position());
  tapArea->SetLayer(Layers::NameToLayer("ClickTrigger"));
  proxy->OnTriggerEnter(*tapArea->GetComponent<SphereCollider>());
  game.RunSeconds(0.3);
  EXPECT_TRUE(proxy->intoList.empty());
  EXPECT_NEAR(Yaw(proxy->door), 0.0f, 0.5f);
}

// An effect under a spinning parent keeps the rotation it was spawned with and
// goes back to the pool once its particles have stopped.
TEST_F(SceneHelpersTest, AnEffectKeepsItsSpawnRotationUnderASpinningParentAndRecyclesWhenDone) {
  game.GetEngine().SetDraws(true);  // the spin and the kept angle only show in drawn frames
  GameObject* spinner = GetScene().CreateGameObject("Spinner");
  spinner->AddComponent<RotateProxy>()->speed = {0, 90, 0};
  GameObject* fx = ObjectPool::Instance().Get("Particle", "fx_Slash", &spinner->GetTransform(), true);
  ASSERT_NE(fx, nullptr);
  ASSERT_NE(fx->GetComponent<AutoRecycleFX>(), nullptr);
  const Quat spawn = fx->GetTransform().Rotation();
  game.RunSeconds(0.25);
  EXPECT_GT(std::abs(Yaw(&spinner->GetTransform())), 10.0f) << "the parent turns";
  const Quat now = fx->GetTransform().Rotation();
  EXPECT_NEAR(std::abs(now.x * spawn.x + now.y * spawn.y + now.z * spawn.z + now.w * spawn.w), 1.0f, 1e-4f);
  game.RunSeconds(3.0);
  EXPECT_FALSE(fx->ActiveSelf());
  EXPECT_EQ(ObjectPool::Instance().FreeCount("fx_Slash(Clone)"), 1u);
  EXPECT_EQ(fx->GetTransform().Parent(), ObjectPool::Instance().PoolTrans());
}

// Texts over the world read straight on: they turn the way the camera looks,
// in every drawn frame; without drawing, not before the canvases are laid
// out, as for a tap, which then finds them turned as a drawn frame would.
TEST_F(SceneHelpersTest, WorldTextsFaceTheCamera) {
  GameObject* price = &WorldViewMgr::Instance().View()->graveView->viewList[1]->txtUnlockCost->GetGameObject();
  ASSERT_NE(price->GetComponent<LookAtCamera>(), nullptr);
  auto facing = [&] {
    const Quat a = price->GetTransform().Rotation();
    const Quat b = Camera::Main()->GetTransform().Rotation();
    return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  };
  Camera::Main()->GetTransform().SetEulerAngles({35, 20, 0});
  game.Step();
  EXPECT_LT(facing(), 0.999f) << "an undrawn frame turns no label";
  (void)UiEventSystem::PickGraphic({10, 10});
  EXPECT_NEAR(facing(), 1.0f, 1e-4f) << "a pick finds it turned";

  game.GetEngine().SetDraws(true);
  Camera::Main()->GetTransform().SetEulerAngles({50, -30, 0});
  game.Step();
  EXPECT_NEAR(facing(), 1.0f, 1e-4f) << "a drawn frame turns it";
}

}  // namespace
}  // namespace reaper

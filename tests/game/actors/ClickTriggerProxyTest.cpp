#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/run/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/ui/WindowMgr.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

// Taps in the booted game reach tap targets on the "ClickTrigger" layer only,
// and only while no window other than the main screen covers the scene.
class ClickTriggerProxyTest : public ::testing::Test {
 protected:
  // A box a few units in front of the main camera, on `layer`.
  GameObject* MakeBox(const char* name, int layer, float distance) {
    Transform& cam = Camera::Main()->GetTransform();
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform().SetPosition(cam.Position() + cam.Forward() * distance);
    go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    return go;
  }
  void TapAt(Vec3 world) {
    const Vec3 p = Camera::Main()->WorldToScreenPoint(world);
    Input::FeedPointerDown(0, {p.x, p.y});
    game.Step();
    Input::FeedPointerUp(0, {p.x, p.y});
    game.Step(2);
  }

  test::TempDir dir;
  test::GameHarness game{dir.Path()};
};

TEST_F(ClickTriggerProxyTest, TapsReachTapTargetsThroughOtherLayersUnlessAWindowCoversTheScene) {
  GameObject* target = MakeBox("target", Layers::NameToLayer("ClickTrigger"), 20);
  // A body in front of it on another layer must not swallow the tap.
  MakeBox("body", Layers::NameToLayer("Default"), 10);
  int clicks = 0;
  auto* proxy = target->AddComponent<ClickTriggerProxy>();
  struct Counter {
    int* n;
    void Hit() { ++*n; }
  } counter{&clicks};
  proxy->clickAction.Add(&counter, &Counter::Hit);

  ASSERT_EQ(WindowMgr::Instance().GetOpenCount(true), 1);  // the main screen only
  TapAt(target->GetTransform().Position());
  EXPECT_EQ(clicks, 1);

  WindowMgr::Instance().OpenWindow("RateWindow");
  ASSERT_GT(WindowMgr::Instance().GetOpenCount(true), 1);
  TapAt(target->GetTransform().Position());
  // A window's own graphics take the presses over them; a tap that lands
  // beside a small window still reaches the collider and must be dropped.
  proxy->OnTap();
  EXPECT_EQ(clicks, 1) << "a tap behind an open window reached the scene";

  WindowMgr::Instance().CloseWindow("RateWindow");
  game.Step(30);  // the close animation
  TapAt(target->GetTransform().Position());
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace reaper

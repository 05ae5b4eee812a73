/*
 * Checks that the tap finder lists only what a finger could really hit, and that tapping the
 * reported point triggers the object. Scenes are built by hand in a game harness: canvas buttons,
 * and world objects seen through the camera. Covers, switches and positions are then changed one
 * at a time and the search is repeated. Taps go through the real input feed, so a click count
 * confirms each reported position. Name patterns are tested separately, without taps.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/run/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/play/TapTargets.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

// Counts clicks. It has to outlive the button or trigger it is added to for as long as that can
// still fire.
struct Clicks {
  int count = 0;
  void On() { ++count; }
};

class TapTargetsTest : public ::testing::Test {
 protected:
  Scene& GetScene() { return game.GetEngine().GetScene(); }
  // The position is the offset from the parent's centre in canvas units, with y pointing up.
  GameObject* Ui(const char* name, Transform* parent, Vec2 size, Vec2 position) {
    GameObject* go = GetScene().CreateGameObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
  }
  // Taps the way the autoplay does: press after one frame, release after the next.
  void TapAt(Vec2 p) {
    Input::FeedPointerDown(0, p);
    game.Step();
    Input::FeedPointerUp(0, p);
    game.Step(2);
  }
  // Writes to `at` only when the object is found, so callers assert the result before they use the
  // point.
  bool Listed(const std::vector<TapTarget>& targets, const GameObject* object, Vec2* at = nullptr) {
    for (const auto& t : targets)
      if (t.object == object) {
        if (at) *at = t.screen;
        return true;
      }
    return false;
  }

  test::TempDir dir;
  // Declared after the folder, so it is built from an existing path and destroyed before the
  // folder goes.
  test::GameHarness game{dir.Path()};
};

TEST_F(TapTargetsTest, AButtonIsFoundWhereItIsTappableAndATapThereClicksIt) {
  GameObject* canvasObject = GetScene().CreateGameObject("shop");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->SetSortOrder(50);
  GameObject* root = Ui("Root", &canvasObject->GetTransform(), {750, 1334}, {});
  GameObject* buy = Ui("btnBuy", &root->GetTransform(), {200, 100}, {0, 200});
  buy->AddComponent<Image>();
  Clicks clicks;
  buy->AddComponent<Button>()->onClick.Add(&clicks, &Clicks::On);
  // Shares the button's centre but is far smaller, 60 by 60 over 200 by 100. Most of the button
  // stays free, yet it must not be listed.
  GameObject* cover = Ui("cover", &root->GetTransform(), {60, 60}, {0, 200});
  Image* coverImage = cover->AddComponent<Image>();

  EXPECT_FALSE(Listed(TapTargets::Buttons(GetScene()), buy)) << "covered at its centre";
  // The image stays visible but no longer catches the pointer, so the button beneath counts again.
  coverImage->SetRaycastTarget(false);
  Vec2 at;
  ASSERT_TRUE(Listed(TapTargets::Buttons(GetScene()), buy, &at));
  // A 750-pixel-wide screen: one canvas unit is one pixel, the canvas centre is the screen's.
  EXPECT_NEAR(at.x, 375.0f, 0.5f);
  EXPECT_NEAR(at.y, 667.0f + 200.0f, 0.5f);
  TapAt(at);
  EXPECT_EQ(clicks.count, 1);

  buy->GetComponent<Button>()->SetInteractable(false);
  EXPECT_FALSE(Listed(TapTargets::Buttons(GetScene()), buy));
  buy->GetComponent<Button>()->SetInteractable(true);
  // The button itself stays active; switching off its parent is enough to remove it.
  root->SetActive(false);
  EXPECT_FALSE(Listed(TapTargets::Buttons(GetScene()), buy));
}

TEST_F(TapTargetsTest, AWorldTargetIsFoundThroughTheCameraUnlessUiCoversIt) {
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  GameObject* grave = GetScene().CreateGameObject("grave_03");
  GameObject* add = GetScene().CreateGameObject("Add", &grave->GetTransform());
  add->SetLayer(Layers::NameToLayer("ClickTrigger"));
  // Placed by viewport fractions, ten units in front of the camera, so the expected pixels are
  // known: 0.3 * 750 = 225 and 0.6 * 1334 = 800.4.
  add->GetTransform().SetPosition(camera->ViewportToWorldPoint({0.3f, 0.6f, 10.0f}));
  add->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  Clicks clicks;
  add->AddComponent<ClickTriggerProxy>()->clickAction.Add(&clicks, &Clicks::On);

  // The pattern names the parent first, which tells this "Add" from the same child of another
  // grave.
  const auto found = TapTargets::Find(GetScene(), {"grave_03", "Add"});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->kind, TapTarget::Kind::World);
  EXPECT_NEAR(found->screen.x, 0.3f * 750.0f, 1.0f);
  EXPECT_NEAR(found->screen.y, 0.6f * 1334.0f, 1.0f);
  EXPECT_FALSE(TapTargets::Find(GetScene(), {"grave_04", "Add"}));
  TapAt(found->screen);
  EXPECT_EQ(clicks.count, 1);

  // A label over the centre: a point beside it is tapped instead.
  GameObject* canvasObject = GetScene().CreateGameObject("hud");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->SetSortOrder(60);
  // Canvas positions count from the centre of the screen, hence the subtraction of half its size,
  // 375 and 667.
  GameObject* label =
      Ui("label", &canvasObject->GetTransform(), {8, 8}, {found->screen.x - 375.0f, found->screen.y - 667.0f});
  label->AddComponent<Image>();
  const auto beside = TapTargets::Find(GetScene(), {"grave_03", "Add"});
  ASSERT_TRUE(beside);
  // The label reaches 4 pixels to each side of the old point, so any point clear of it is farther
  // away than that.
  EXPECT_GT((beside->screen - found->screen).Magnitude(), 4.0f);
  TapAt(beside->screen);
  EXPECT_EQ(clicks.count, 2);

  // A full-screen panel hides it; so does being behind the camera.
  label->GetComponent<RectTransform>()->SetSizeDelta({750, 1334});
  label->GetComponent<RectTransform>()->SetAnchoredPosition({});
  EXPECT_FALSE(Listed(TapTargets::WorldTargets(GetScene()), add));
  label->SetActive(false);
  // A negative depth puts the object behind the camera, though its viewport position is
  // mid-screen. The label is hidden first so that it cannot be the cause.
  add->GetTransform().SetPosition(camera->ViewportToWorldPoint({0.5f, 0.5f, -10.0f}));
  EXPECT_FALSE(Listed(TapTargets::WorldTargets(GetScene()), add));
}

TEST_F(TapTargetsTest, PatternsMatchNamePrefixesAlongTheParentsInOrder) {
  GameObject* world = GetScene().CreateGameObject("World1");
  GameObject* build = GetScene().CreateGameObject("BuildUI", &world->GetTransform());
  GameObject* add = GetScene().CreateGameObject("AddBuild", &build->GetTransform());
  add->AddComponent<ClickTriggerProxy>();
  struct Case {
    TargetPattern pattern;
    bool matches;
  };
  // Parts may skip levels, as World1 then AddBuild does, but not change order. The last part has
  // to fit the object itself. An @ asks for a component in place of a name, and an empty pattern
  // matches nothing.
  const Case cases[] = {
      {{"AddBuild"}, true},
      {{"World1", "AddBuild"}, true},
      {{"World", "Build", "Add"}, true},
      {{"@ClickTriggerProxy"}, true},
      {{"BuildUI", "World1", "AddBuild"}, false},
      {{"World2", "AddBuild"}, false},
      {{"AddBuildX"}, false},
      {{"@Button"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::string text;
    // Joined only to label a failing case.
    for (auto p : c.pattern) text += std::string(p) + "/";
    EXPECT_EQ(TapTargets::Matches(*add, c.pattern), c.matches) << text;
  }
  EXPECT_EQ(TapTargets::PathOf(*add), "World1/BuildUI/AddBuild");
}

}  // namespace
}  // namespace reaper

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "OffscreenFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/run/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"
#include "support/LogCapture.h"

namespace reaper::test {
namespace {

// A lit ground seen from straight above under the moonlight, with the
// things that make the night: blob shadows, a see-through ghost, a model
// that is not there.
class Look : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    scene = engine->GetScene().Instantiate(Template("Night", nlohmann::json::parse(R"({ "name": "Night", "children": [
      { "name": "Cam", "position": [0, 20, 0], "rotation": [90, 0, 0], "components": [
        { "type": "Camera", "main": true, "fieldOfView": 40, "clearColor": [0.05, 0.06, 0.1, 1] },
        { "type": "SceneLight", "direction": [0, -1, 0], "color": [0.5, 0.5, 0.5], "ambient": [0.3, 0.3, 0.3] } ] },
      { "name": "Ground", "components": [ { "type": "MeshRenderer", "mesh": "Plane", "color": [0.6, 0.6, 0.6] } ] },
      { "name": "Shadow", "position": [0, 1, 3], "components": [ { "type": "BlobShadow", "radius": 1, "strength": 0.6 } ] },
      { "name": "Ghost", "position": [0, 0, -3], "components": [ { "type": "ModelRenderer", "model": "Models/Ghost" } ] },
      { "name": "Grave", "position": [-3, 0, 0], "components": [ { "type": "ModelRenderer", "model": "Models/grave_piece1" } ] }
    ] })")));
    ASSERT_NE(scene, nullptr);
  }
  Rgb AtWorld(Vec3 p) const {
    const Vec3 s = Camera::Main()->WorldToScreenPoint(p);
    return At(s.x, s.y);
  }
  static int Brightness(Rgb c) { return c.r + c.g + c.b; }

  GameObject* scene = nullptr;
};

TEST_F(Look, ABlobShadowDarkensTheLitGroundUnderItsObjectOnly) {
  Frames(1);
  const Rgb lit = AtWorld({2.5f, 0, 3});
  const Rgb under = AtWorld({0, 0, 3});
  EXPECT_COLOR(lit, 122, 122, 122, 3);  // 0.6 x (0.3 ambient + 0.5 moonlight straight down)
  EXPECT_LT(Brightness(under), Brightness(lit) * 6 / 10) << under << " vs " << lit;
  // Soft: half-way out it is darker than the ground but lighter than the centre.
  const Rgb rim = AtWorld({0.75f, 0, 3});
  EXPECT_GT(Brightness(rim), Brightness(under));
  EXPECT_LT(Brightness(rim), Brightness(lit));
}

TEST_F(Look, TheGhostShowsTheGroundThroughIt) {
  const Vec3 ghost{0, 0.95f, -3};
  Frames(1);
  const Rgb onGrey = AtWorld(ghost);
  const Rgb ground = AtWorld({2.5f, 0, -3});
  EXPECT_NE(Brightness(onGrey), Brightness(ground));  // the ghost is drawn there
  // Turn the ground red: what is seen through the ghost turns with it.
  scene->GetTransform().Find("Ground")->GetGameObject().GetComponent<MeshRenderer>()->SetColor({0.9f, 0.0f, 0.0f, 1});
  Frames(1);
  const Rgb onRed = AtWorld(ghost);
  EXPECT_GT(onRed.r - onRed.g, onGrey.r - onGrey.g + 30) << onRed << " vs " << onGrey;
  EXPECT_GT(onRed.b, 60) << onRed;  // still the ghost's own pale blue over the red
}

// A generated model shows its near side: the top of a grave's earth mound,
// seen from above, is lit as a face turned to the moon. Drawn inside out, the
// far side would show through it, lit from behind and near black.
TEST_F(Look, AGeneratedModelShowsItsNearSideLitByTheMoon) {
  Frames(1);
  // The mound's colour (0.50, 0.38, 0.27) x (0.3 ambient + 0.5 moonlight).
  EXPECT_COLOR(AtWorld({-3, 0.32f, -0.3f}), 102, 78, 55, 8);
}

TEST_F(Look, AModelThatIsNotThereDrawsThePlaceholderAndSaysWhich) {
  LogCapture log;
  GameObject* lost = engine->GetScene().Instantiate(Template("Lost", nlohmann::json::parse(R"({ "name": "Lost",
      "position": [0, 0.5, 0], "components": [ { "type": "ModelRenderer", "model": "Models/no_such_house" } ] })")));
  ASSERT_NE(lost, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Models/no_such_house")) << log.Dump();
  EXPECT_EQ(lost->GetComponent<ModelRenderer>()->Model(), nullptr);
  Frames(1);
  EXPECT_COLOR(AtWorld({0, 1, 0}), 255, 0, 255, 60);
}

}  // namespace
}  // namespace reaper::test

namespace reaper::test {
namespace {

class ButtonLook : public OffscreenFixture {};

// A full-screen white button: as it is, held down, and switched off.
TEST_F(ButtonLook, HeldButtonsDarkenAndDisabledOnesLoseTheirColour) {
  engine->Own(std::make_unique<UiEventSystem>(engine.get()));
  GameObject* ui = engine->GetScene().Instantiate(Template("UI", nlohmann::json::parse(R"({ "name": "UI",
    "components": [ { "type": "Canvas" } ], "children": [ { "name": "btn", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "Image", "color": [1, 0.5, 0] }, { "type": "Button" } ] } ] })")));
  ASSERT_NE(ui, nullptr);
  const Vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
  Frames(1);
  EXPECT_COLOR(At(centre.x, centre.y), 255, 128, 0, 2);

  Input::FeedPointerDown(0, centre);
  Frames(1);
  EXPECT_COLOR(At(centre.x, centre.y), 191, 96, 0, 3);
  Input::FeedPointerUp(0, centre);
  Frames(1);
  EXPECT_COLOR(At(centre.x, centre.y), 255, 128, 0, 2);

  // The orange's grey is 0.3 + 0.295 = 0.595: each channel goes three quarters of the way there, times 0.7.
  ui->GetTransform().Find("btn")->GetGameObject().GetComponent<Button>()->SetInteractable(false);
  Frames(1);
  EXPECT_COLOR(At(centre.x, centre.y), 124, 102, 80, 3);
}

}  // namespace
}  // namespace reaper::test

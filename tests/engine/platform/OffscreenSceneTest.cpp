#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "OffscreenFixture.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

// The engine test scene (tests/assets/EngineTestScene.json): ground, a few
// obstacles, a billboard coin, sparks, a world-space sign and a HUD panel
// with text, an image and a button. Checked at known pixels, not against a
// golden picture, so small rasterisation differences between drivers pass.
class EngineTestScene : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::ifstream in(std::string(REAPER_TEST_ASSETS_DIR) + "/EngineTestScene.json");
    ASSERT_TRUE(in) << "tests/assets/EngineTestScene.json is missing";
    std::stringstream text;
    text << in.rdbuf();
    const Template scene("EngineTestScene", nlohmann::json::parse(text.str()));
    root = engine->GetScene().Instantiate(scene);
    ASSERT_NE(root, nullptr);
    Frames(3);
  }

  // Where a world point lands on screen.
  Rgb AtWorld(Vec3 world) const {
    const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
    return At(s.x, s.y);
  }
  Transform& Child(std::string_view path) const {
    Transform* t = root->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  // A point of a screen-space UI object, as fractions of its rectangle, in pixels.
  Vec2 UiPoint(std::string_view path, float fx, float fy) const {
    const auto* rt = Child(path).GetGameObject().GetComponent<RectTransform>();
    const UiRect r = rt->CanvasRect();
    const float scale = rt->GetCanvas()->ScaleFactor();
    return {(r.x + r.width * fx) * scale, (r.y + r.height * fy) * scale};
  }
  Rgb AtUi(std::string_view path, float fx, float fy) const {
    const Vec2 p = UiPoint(path, fx, fy);
    return At(p.x, p.y);
  }
  // Pixels inside a UI object's rectangle that pass `test`.
  template <class Test>
  int CountIn(std::string_view path, Test test) const {
    const Vec2 lo = UiPoint(path, 0, 0), hi = UiPoint(path, 1, 1);
    int n = 0;
    for (int y = static_cast<int>(lo.y) + 1; y < static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x) + 1; x < static_cast<int>(hi.x); ++x)
        if (test(At(static_cast<float>(x), static_cast<float>(y)))) ++n;
    return n;
  }

  GameObject* root = nullptr;
};

TEST_F(EngineTestScene, WorldShowsGroundClearColourObstaclesAndSprites) {
  // The unlit ground keeps its colour exactly; the sky beyond it is the camera's clear colour.
  EXPECT_COLOR(AtWorld({0, 0, 0}), 64, 140, 51, 3);
  EXPECT_COLOR(At(3, static_cast<float>(height - 3)), 26, 31, 51, 3);

  // The sun lights the crate's top more than its side facing the camera.
  const Rgb top = AtWorld({-3, 2, -1});
  const Rgb front = AtWorld({-3, 1, -2});
  EXPECT_GT(top.r, front.r + 20) << top << " vs " << front;
  EXPECT_NEAR(top.r, top.b, 4) << "a grey crate stays grey under a white light";

  // A mesh name nobody knows shows as a magenta stand-in, not as nothing.
  const Rgb unknown = AtWorld({-1.5f, 0.5f, -4});
  EXPECT_TRUE(unknown.r > 100 && unknown.b > 100 && unknown.g < 40) << unknown;

  // The billboard coin, the orange world-space sign, each where the camera puts it.
  const Rgb coin = AtWorld({1.5f, 1.5f, -3});
  EXPECT_TRUE(coin.r > 200 && coin.g > 140 && coin.b < 110) << coin;
  const Rgb sign = AtWorld({-3, 2.2f, -6});
  EXPECT_COLOR(sign, 255, 128, 0, 4);

  EXPECT_GT(renderer->Stats().particles, 0);
  EXPECT_GE(renderer->Stats().meshes, 7);
}

TEST_F(EngineTestScene, HudPanelShowsTextImageAndButton) {
  // The sliced panel's light fill between its children.
  const Rgb panel = AtUi("HUD/Panel", 0.08f, 0.5f);
  EXPECT_TRUE(panel.r > 200 && panel.g > 200 && panel.b > 190) << panel;

  // The blue title's letters are there, inside its rectangle, and nowhere near the panel's edge.
  const auto blue = [](Rgb c) { return c.b > 180 && c.r < 90 && c.g < 90; };
  EXPECT_GT(CountIn("HUD/Panel/Title", blue), 150);
  EXPECT_EQ(CountIn("HUD/Panel/Icon", blue), 0);

  // Chinese letters the font lacks still draw (as boxes) next to the Latin ones.
  const auto red = [](Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; };
  EXPECT_GT(CountIn("HUD/Panel/Note", red), 60);

  const Rgb coin = AtUi("HUD/Panel/Icon", 0.5f, 0.3f);
  EXPECT_TRUE(coin.r > 200 && coin.g > 140 && coin.b < 110) << coin;

  // The button's tinted body, and its white label drawn over it (later sibling / child).
  const Rgb body = AtUi("HUD/Panel/OkButton", 0.12f, 0.5f);
  EXPECT_TRUE(body.b > 200 && body.r < 110 && body.g > 110 && body.g < 180) << body;
  const auto white = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
  EXPECT_GT(CountIn("HUD/Panel/OkButton/Label", white), 40);
}

TEST_F(EngineTestScene, FillGroupAlphaAndMissingSprite) {
  // Half filled from the left: red on the left quarter, the black back on the right quarter.
  EXPECT_COLOR(AtUi("HUD/ProgressBack", 0.25f, 0.5f), 255, 0, 0, 2);
  EXPECT_COLOR(AtUi("HUD/ProgressBack", 0.75f, 0.5f), 0, 0, 0, 2);

  // A group at alpha 0 hides its yellow image completely.
  const auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; };
  EXPECT_EQ(CountIn("HUD/Hidden", yellow), 0);

  // A sprite that is not there draws the magenta and black checker.
  const auto magenta = [](Rgb c) { return c.r > 200 && c.g < 50 && c.b > 200; };
  const auto black = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; };
  EXPECT_GT(CountIn("HUD/Missing", magenta), 300);
  EXPECT_GT(CountIn("HUD/Missing", black), 300);
}

TEST_F(EngineTestScene, ScreenshotIsAPngTheRightWayUp) {
  TempDir dir;
  ASSERT_TRUE(backend->SaveScreenshot(dir / "shot.png"));
  std::string error;
  auto shot = Bitmap::LoadPng(dir / "shot.png", error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->width, kWidth);
  ASSERT_EQ(shot->height, kHeight);
  // The first row of the file is the top of the screen: the sky there, the ground's edge far below.
  const std::uint8_t* topLeft = shot->At(3, 2);
  EXPECT_NEAR(topLeft[0], 26, 3);
  EXPECT_NEAR(topLeft[2], 51, 3);
  const Vec3 g = Camera::Main()->WorldToScreenPoint({0, 0, 0});
  const std::uint8_t* ground = shot->At(static_cast<int>(g.x), kHeight - 1 - static_cast<int>(g.y));
  EXPECT_NEAR(ground[1], 140, 3);
  EXPECT_EQ(ground[3], 255) << "screenshots are opaque";
}

TEST_F(EngineTestScene, FrameFollowsTheScreenSize) {
  EXPECT_EQ(backend->Kind(), BackendKind::Offscreen);
  EXPECT_FALSE(backend->RealTime()) << "offscreen runs step a fixed time";
  Screen::SetSize(200, 300);
  Frames(1);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 300);
  // The screen canvas is still 750 units wide: the progress bar stays centred at the bottom.
  EXPECT_COLOR(AtUi("HUD/ProgressBack", 0.25f, 0.5f), 255, 0, 0, 2);
  Screen::SetSize(kWidth, kHeight);
}

}  // namespace
}  // namespace reaper::test

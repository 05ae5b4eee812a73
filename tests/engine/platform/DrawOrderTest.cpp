#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "OffscreenFixture.h"
#include "engine/render/RenderScale.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace reaper::test {
namespace {

// Small scenes built for one rule each: which of two things ends up on top,
// how group alpha and fills show.
class DrawOrder : public OffscreenFixture {
 protected:
  GameObject* Make(const char* json) {
    GameObject* go = engine->GetScene().Instantiate(Template("Test", nlohmann::json::parse(json)));
    EXPECT_NE(go, nullptr);
    return go;
  }
  // A full-screen image of that colour, as JSON.
  static std::string Full(const char* name, const char* color) {
    return std::string(R"({ "name": ")") + name + R"(", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      { "type": "Image", "color": )" +
           color + " } ] }";
  }
  Rgb Centre() const { return At(static_cast<float>(width) / 2, static_cast<float>(height) / 2); }
};

TEST_F(DrawOrder, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  GameObject* canvas = Make((R"({ "name": "UI", "components": [ { "type": "Canvas" } ], "children": [ )" +
                             Full("Red", "[1, 0, 0]") + ", " + Full("Green", "[0, 1, 0]") + " ] }")
                                .c_str());
  Frames(1);
  EXPECT_COLOR(Centre(), 0, 255, 0, 1);
  canvas->GetTransform().Find("Red")->SetAsLastSibling();
  Frames(1);
  EXPECT_COLOR(Centre(), 255, 0, 0, 1);

  // A canvas with a higher sort order covers one that comes later in the hierarchy.
  Make((R"({ "name": "Top", "components": [ { "type": "Canvas", "sortOrder": 5 } ], "children": [ )" +
        Full("Blue", "[0, 0, 1]") + " ] }")
           .c_str());
  Make((R"({ "name": "Low", "components": [ { "type": "Canvas", "sortOrder": 0 } ], "children": [ )" +
        Full("Yellow", "[1, 1, 0]") + " ] }")
           .c_str());
  Frames(1);
  EXPECT_COLOR(Centre(), 0, 0, 255, 1);
}

TEST_F(DrawOrder, GroupAlphasMultiplyDownTheTree) {
  Make((R"({ "name": "UI", "components": [ { "type": "Canvas" } ], "children": [ )" + Full("Back", "[0, 0, 0]") +
        R"(, { "name": "Outer", "components": [ { "type": "CanvasGroup", "alpha": 0.5 },
               { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
             "children": [ { "name": "Left", "components": [
                 { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0] },
                 { "type": "Image", "color": [1, 1, 1] } ] },
               { "name": "Inner", "components": [ { "type": "CanvasGroup", "alpha": 0.5 },
                 { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                 { "type": "Image", "color": [1, 1, 1] } ] } ] } ] })")
           .c_str());
  Frames(1);
  EXPECT_COLOR(At(static_cast<float>(width) * 0.25f, static_cast<float>(height) / 2), 128, 128, 128, 2);
  EXPECT_COLOR(At(static_cast<float>(width) * 0.75f, static_cast<float>(height) / 2), 64, 64, 64, 2);
}

TEST_F(DrawOrder, RadialAndVerticalFillsShowOnlyTheirShare) {
  GameObject* ui =
      Make((R"({ "name": "UI", "components": [ { "type": "Canvas" } ], "children": [ )" + Full("Back", "[0, 0, 0]") +
            R"(, { "name": "Dial", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25,
                "color": [1, 0, 0] } ] },
            { "name": "Bar", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0] },
              { "type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillOrigin": 1,
                "fillAmount": 0.5, "color": [0, 1, 0] } ] } ] })")
               .c_str());
  Frames(1);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // A quarter, clockwise from the top: only the top-right quarter of the dial.
  EXPECT_COLOR(At(w * 0.75f, h * 0.9f), 255, 0, 0, 1);
  EXPECT_COLOR(At(w * 0.25f, h * 0.9f), 0, 0, 0, 1);
  EXPECT_COLOR(At(w * 0.75f, h * 0.6f), 0, 0, 0, 1);
  // Filled from the top, half way: the bar's upper half.
  EXPECT_COLOR(At(w * 0.5f, h * 0.4f), 0, 255, 0, 1);
  EXPECT_COLOR(At(w * 0.5f, h * 0.1f), 0, 0, 0, 1);

  ui->GetTransform().Find("Dial")->GetGameObject().GetComponent<Image>()->SetFillAmount(0.75f);
  Frames(1);
  EXPECT_COLOR(At(w * 0.75f, h * 0.6f), 255, 0, 0, 1);
  EXPECT_COLOR(At(w * 0.25f, h * 0.6f), 255, 0, 0, 1);
  // The last quarter, top-left, stays empty.
  EXPECT_COLOR(At(w * 0.25f, h * 0.9f), 0, 0, 0, 1);
}

TEST_F(DrawOrder, AMaskShowsOnlyWhatLiesInsideItAndMasksInsideMasksTheirOverlap) {
  // The mask is the screen's lower half; inside it a red box covers the
  // whole screen (twice the mask's height). A mask inside the mask that
  // reaches above it shows a blue box only where the two overlap.
  Make((R"({ "name": "UI", "components": [ { "type": "Canvas" } ], "children": [ )" + Full("Back", "[0, 0, 0]") +
        R"(, { "name": "Mask", "components": [ { "type": "RectMask" },
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0] } ],
              "children": [ { "name": "Box", "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 2], "sizeDelta": [0, 0] },
                { "type": "Image", "color": [1, 0, 0] } ] },
              { "name": "Inner", "components": [ { "type": "RectMask" },
                { "type": "RectTransform", "anchorMin": [0, 0.25], "anchorMax": [0.5, 1.5], "sizeDelta": [0, 0] } ],
                "children": [ { "name": "Blue", "components": [
                  { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                  { "type": "Image", "color": [0, 0, 1] } ] } ] } ] } ] })")
           .c_str());
  Frames(1);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  EXPECT_COLOR(At(w * 0.75f, h * 0.1f), 255, 0, 0, 1);
  EXPECT_COLOR(At(w * 0.75f, h * 0.45f), 255, 0, 0, 1);
  EXPECT_COLOR(At(w * 0.75f, h * 0.55f), 0, 0, 0, 1);  // the box goes on here, outside the mask
  EXPECT_COLOR(At(w * 0.75f, h * 0.9f), 0, 0, 0, 1);
  // The inner mask reaches above the outer one: the overlap only.
  EXPECT_COLOR(At(w * 0.25f, h * 0.3f), 0, 0, 255, 1);
  EXPECT_COLOR(At(w * 0.25f, h * 0.05f), 255, 0, 0, 1);
  EXPECT_COLOR(At(w * 0.25f, h * 0.6f), 0, 0, 0, 1);
}

TEST_F(DrawOrder, TransparentThingsDrawFarthestFirstAndSolidsHideThem) {
  Make(R"({ "name": "World", "children": [
    { "name": "Cam", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "clearColor": [0, 0, 0] } ] },
    { "name": "Near", "position": [0, 0, 0],
      "components": [ { "type": "SpriteRenderer", "size": [2, 2], "color": [1, 0, 0, 1] } ] },
    { "name": "Far", "position": [0, 0, 5],
      "components": [ { "type": "SpriteRenderer", "size": [4, 4], "color": [0, 1, 0, 1] } ] },
    { "name": "Sign", "position": [-3.5, 0, 8], "scale": [0.01, 0.01, 0.01],
      "components": [ { "type": "Canvas", "renderMode": "WorldSpace" },
                      { "type": "RectTransform", "sizeDelta": [200, 200] } ],
      "children": [ { "name": "Face", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 1] } ] } ] },
    { "name": "Wall", "position": [-3, 0, 6], "scale": [0.6, 6, 0.2],
      "components": [ { "type": "MeshRenderer", "mesh": "Box", "color": [1, 1, 1], "lit": false } ] }
  ] })");
  Frames(1);
  const Camera* cam = Camera::Main();
  ASSERT_NE(cam, nullptr);
  const auto at = [&](Vec3 p) {
    const Vec3 s = cam->WorldToScreenPoint(p);
    return At(s.x, s.y);
  };
  // The far sprite comes later in the hierarchy, yet the near one is in front.
  EXPECT_COLOR(at({0, 0, 0}), 255, 0, 0, 1);
  EXPECT_COLOR(at({0, 1.8f, 5}), 0, 255, 0, 1);
  // The world canvas draws over the whole world, the solid wall before it
  // too: labels are drawn at full resolution over the world's picture.
  EXPECT_COLOR(at({-4.2f, 0.5f, 8}), 0, 0, 255, 1);
  EXPECT_COLOR(at({-3, 0, 6}), 0, 0, 255, 1);
  EXPECT_COLOR(at({-3, 2.8f, 6}), 255, 255, 255, 1);  // the wall above the sign
}

TEST_F(DrawOrder, WorldCanvasesDrawOverTheWorldAndPanelsOverTheOtherCanvases) {
  // A blue panel behind a nearer red label and a nearer green sprite: marked
  // overWorld it shows over both; unmarked, the nearer label covers it. The
  // sprite and a solid box in front, being the world, are under it either way.
  GameObject* world = Make(R"({ "name": "World", "children": [
    { "name": "Cam", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "clearColor": [0, 0, 0] } ] },
    { "name": "Panel", "position": [0, 0, 4], "scale": [0.01, 0.01, 0.01],
      "components": [ { "type": "Canvas", "renderMode": "WorldSpace", "sortOrder": 10, "overWorld": true },
                      { "type": "RectTransform", "sizeDelta": [600, 600] } ],
      "children": [ { "name": "Face", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 1] } ] } ] },
    { "name": "Label", "position": [-1.5, 0, 1], "scale": [0.01, 0.01, 0.01],
      "components": [ { "type": "Canvas", "renderMode": "WorldSpace", "sortOrder": 20 },
                      { "type": "RectTransform", "sizeDelta": [100, 100] } ],
      "children": [ { "name": "Face", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [1, 0, 0] } ] } ] },
    { "name": "Sprite", "position": [1.5, 0, 1],
      "components": [ { "type": "SpriteRenderer", "size": [1, 1], "color": [0, 1, 0, 1] } ] },
    { "name": "Box", "position": [0, 2, 1], "scale": [1, 1, 0.2],
      "components": [ { "type": "MeshRenderer", "mesh": "Box", "color": [1, 1, 1], "lit": false } ] }
  ] })");
  ASSERT_NE(world, nullptr);
  Transform* panel = world->GetTransform().Find("Panel");
  ASSERT_NE(panel, nullptr);
  for (const bool over : {true, false}) {
    SCOPED_TRACE(over ? "overWorld panel" : "plain panel");
    panel->GetGameObject().GetComponent<Canvas>()->SetOverWorld(over);
    Frames(1);
    const Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const auto at = [&](Vec3 p) {
      const Vec3 sp = cam->WorldToScreenPoint(p);
      return At(sp.x, sp.y);
    };
    if (over)
      EXPECT_COLOR(at({-1.5f, 0, 1}), 0, 0, 255, 1);
    else
      EXPECT_COLOR(at({-1.5f, 0, 1}), 255, 0, 0, 1);
    EXPECT_COLOR(at({1.5f, 0, 1}), 0, 0, 255, 1);
    EXPECT_COLOR(at({0, 2, 1}), 0, 0, 255, 1);
    EXPECT_COLOR(at({0, -2, 4}), 0, 0, 255, 1);  // the panel where nothing stands before it
  }
}

TEST_F(DrawOrder, WorldCanvasesPastTheFogsEndAreNotDrawn) {
  // Two labels side by side, one 12 units ahead and one 30: past fog ending
  // at 20 the far one belongs to nothing visible and must not float over
  // the sky; before the end (and with no fog at all) both are drawn.
  Make(R"({ "name": "World", "children": [
    { "name": "Cam", "position": [0, 0, -10],
      "components": [ { "type": "Camera", "clearColor": [0, 0, 0] } ] },
    { "name": "Near", "position": [-1.5, 0, 2], "scale": [0.01, 0.01, 0.01],
      "components": [ { "type": "Canvas", "renderMode": "WorldSpace" },
                      { "type": "RectTransform", "sizeDelta": [100, 100] } ],
      "children": [ { "name": "Face", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [1, 0, 0] } ] } ] },
    { "name": "Far", "position": [3, 0, 20], "scale": [0.03, 0.03, 0.03],
      "components": [ { "type": "Canvas", "renderMode": "WorldSpace" },
                      { "type": "RectTransform", "sizeDelta": [100, 100] } ],
      "children": [ { "name": "Face", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 1] } ] } ] }
  ] })");
  struct Case {
    const char* name;
    float fogEnd;  // 0: no fog
    bool farDrawn;
  };
  for (const Case& c : {Case{"no fog", 0.0f, true}, Case{"fog ending past both", 40.0f, true},
                        Case{"fog ending between them", 20.0f, false}}) {
    SCOPED_TRACE(c.name);
    if (c.fogEnd > 0.0f)
      renderer->SetFog({0, 0, 0, 1}, c.fogEnd - 1.0f, c.fogEnd);
    else
      renderer->SetFog({0, 0, 0, 0}, 1.0e6f, 2.0e6f);
    Frames(1);
    const Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const auto at = [&](Vec3 p) {
      const Vec3 sp = cam->WorldToScreenPoint(p);
      return At(sp.x, sp.y);
    };
    EXPECT_COLOR(at({-1.5f, 0, 2}), 255, 0, 0, 1);
    if (c.farDrawn)
      EXPECT_COLOR(at({3, 0, 20}), 0, 0, 255, 1);
    else
      EXPECT_COLOR(at({3, 0, 20}), 0, 0, 0, 1);
  }
}

TEST_F(DrawOrder, ThingsPlacedAtNaNLeaveTheDepthOrderOfTheOthersIntact) {
  // A bad tween can put an object at NaN. Its depth must not reach the sort,
  // whose order it would break (and which may then run off the list).
  Make(R"({ "name": "World", "children": [
    { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "clearColor": [0, 0, 0] } ] } ] })");
  // Nearest first in the hierarchy, each pair with NaN dots between them.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto dots = [&](int n) {
    for (int i = 0; i < n; ++i) {
      GameObject* go = Make(R"({ "name": "Dot", "components": [
          { "type": "SpriteRenderer", "size": [0.5, 0.5], "color": [0, 0, 1, 1] } ] })");
      go->GetTransform().SetPosition({nan, 0, nan});
    }
  };
  dots(20);
  Make(R"({ "name": "Near", "position": [0, 0, 0],
      "components": [ { "type": "SpriteRenderer", "size": [2, 2], "color": [1, 0, 0, 1] } ] })");
  dots(20);
  Make(R"({ "name": "Far", "position": [0, 0, 5],
      "components": [ { "type": "SpriteRenderer", "size": [4, 4], "color": [0, 1, 0, 1] } ] })");
  dots(20);
  Make(R"({ "name": "Farther", "position": [0, 0, 8],
      "components": [ { "type": "SpriteRenderer", "size": [8, 8], "color": [1, 1, 1, 1] } ] })");
  dots(20);
  Frames(1);
  const Camera* cam = Camera::Main();
  ASSERT_NE(cam, nullptr);
  const auto at = [&](Vec3 p) {
    const Vec3 s = cam->WorldToScreenPoint(p);
    return At(s.x, s.y);
  };
  EXPECT_COLOR(at({0, 0, 0}), 255, 0, 0, 1);
  EXPECT_COLOR(at({0, 1.8f, 5}), 0, 255, 0, 1);
  EXPECT_COLOR(at({0, 3.5f, 8}), 255, 255, 255, 1);
}

TEST_F(DrawOrder, WithoutACameraTheScreenIsBlackUnderTheHud) {
  Make((R"({ "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Badge", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0] },
      { "type": "Image", "color": [1, 1, 1] } ] } ] })"));
  Frames(1);
  EXPECT_COLOR(At(static_cast<float>(width) * 0.25f, static_cast<float>(height) * 0.25f), 255, 255, 255, 1);
  EXPECT_COLOR(At(static_cast<float>(width) * 0.75f, static_cast<float>(height) * 0.75f), 0, 0, 0, 1);
}

}  // namespace
}  // namespace reaper::test

namespace reaper::test {
namespace {

TEST_F(DrawOrder, MultisamplingBlendsTheWorldsEdgesAndLeavesTheHudExact) {
  // A white box turned on the view axis (slanted edges) in the world, and a
  // HUD bar ending at 20.8 canvas units = 10.4 pixels: pixel 10 is partly
  // covered, but its centre (10.5) is outside.
  Make(R"({ "name": "World", "children": [
    { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "clearColor": [0, 0, 0] } ] },
    { "name": "Box", "position": [0, 0, 0], "rotation": [0, 0, 30], "scale": [3, 3, 0.2],
      "components": [ { "type": "MeshRenderer", "mesh": "Box", "color": [1, 1, 1], "lit": false } ] } ] })");
  Make(R"({ "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Bar", "components": [
      { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
        "sizeDelta": [20.8, 0] },
      { "type": "Image", "color": [1, 1, 1] } ] } ] })");
  const auto blendedInRow = [&](int y) {
    int n = 0;
    for (int x = 40; x < width; ++x) {
      const Rgb c = At(static_cast<float>(x), static_cast<float>(y));
      n += c.r > 30 && c.r < 225 ? 1 : 0;
    }
    return n;
  };
  Frames(1);
  const int row = height / 2;
  EXPECT_EQ(renderer->Multisample(), 0);
  EXPECT_EQ(blendedInRow(row), 0);
  EXPECT_COLOR(At(10, 300), 0, 0, 0, 0);
  renderer->SetMultisample(4);
  Frames(1);
  EXPECT_EQ(renderer->Multisample(), 4);
  EXPECT_GE(blendedInRow(row), 2) << "both slanted edges of the box are smoothed";
  EXPECT_COLOR(At(static_cast<float>(width) / 2, static_cast<float>(row)), 255, 255, 255, 0);
  EXPECT_COLOR(At(10, 300), 0, 0, 0, 0);
  EXPECT_COLOR(At(5, 300), 255, 255, 255, 0);
}

TEST_F(DrawOrder, MultisamplingCanBeLeftOutWhileTheWorldIsScaledDown) {
  // The browser's setting: samples at full resolution, none below it.
  Make(R"({ "name": "World", "children": [
    { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "clearColor": [0, 0, 0] } ] },
    { "name": "Box", "rotation": [0, 0, 30], "scale": [3, 3, 0.2],
      "components": [ { "type": "MeshRenderer", "mesh": "Box", "color": [1, 1, 1], "lit": false } ] } ] })");
  struct Case {
    WorldQuality quality;
    bool atFullScaleOnly;
    int samples;  // the world's samples in the frame drawn
  };
  const Case cases[] = {
      {WorldQuality::High, true, 4},
      {WorldQuality::Low, true, 0},
      {WorldQuality::High, true, 4},  // and back at full resolution
      {WorldQuality::Low, false, 4},  // the window keeps them at every scale
  };
  struct QualityBack {
    ~QualityBack() { RenderScale::Choose(WorldQuality::Auto); }
  } back;
  renderer->SetMultisample(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "low " << (c.quality == WorldQuality::Low) << ", full scale only "
                                    << c.atFullScaleOnly);
    RenderScale::Choose(c.quality);
    renderer->SetMultisampleAtFullScaleOnly(c.atFullScaleOnly);
    Frames(1);
    EXPECT_EQ(renderer->WorldScaledDown(), c.quality == WorldQuality::Low);
    EXPECT_EQ(renderer->Multisample(), c.samples);
    // The world is drawn either way.
    EXPECT_COLOR(At(static_cast<float>(width) / 2, static_cast<float>(height) / 2), 255, 255, 255, 0);
  }
}

}  // namespace
}  // namespace reaper::test

namespace reaper::test {
namespace {

TEST_F(DrawOrder, ParticlesDrawAsDotsFacingTheCamera) {
  Make(R"({ "name": "World", "children": [
    { "name": "Cam", "position": [0, 5, -10], "rotation": [26.565, 0, 0],
      "components": [ { "type": "Camera", "clearColor": [0, 0, 0] } ] },
    { "name": "Puff", "components": [
      { "type": "ParticleSystem", "rate": 0, "bursts": [ { "time": 0, "count": 5 } ], "speed": 0,
        "lifetime": 100, "size": 2, "color": [1, 0, 0, 1], "looping": false } ] },
    { "name": "Stars", "position": [-3, 0, 0], "components": [
      { "type": "ParticleSystem", "rate": 0, "bursts": [ { "time": 0, "count": 1 } ], "speed": 0,
        "lifetime": 100, "size": 2, "color": [0, 1, 0, 1], "looping": false },
      { "type": "ParticleRenderer", "sprite": "Common/white" } ] }
  ] })");
  Frames(3);
  EXPECT_GE(renderer->Stats().particles, 6);
  const Camera* cam = Camera::Main();
  const auto at = [&](Vec3 p, Vec3 offset = {}) {
    const Vec3 s = cam->WorldToScreenPoint(p + offset);
    return At(s.x, s.y);
  };
  // The default dot is round: red in the middle, nothing in the corner of its square.
  EXPECT_COLOR(at({0, 0, 0}), 255, 0, 0, 1);
  const Vec3 corner = cam->GetTransform().Right() * 0.95f + cam->GetTransform().Up() * 0.95f;
  EXPECT_COLOR(at({0, 0, 0}, corner), 0, 0, 0, 1);
  // A ParticleRenderer's sprite replaces the dot: the white square fills its corner too.
  EXPECT_COLOR(at({-3, 0, 0}, corner * 0.9f), 0, 255, 0, 1);
}

}  // namespace
}  // namespace reaper::test

namespace reaper::test {
namespace {

TEST_F(DrawOrder, SlicedSpritesKeepTheirBordersThinWhenStretched) {
  // Common/panel is 64 px with a 4 px dark frame and 18 px slice borders.
  GameObject* ui = Make(R"({ "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [
      { "type": "RectTransform", "sizeDelta": [700, 600] },
      { "type": "Image", "spritePack": "Common", "spriteName": "panel", "imageType": "Sliced" } ] } ] })");
  Frames(1);
  const float left = (375.0f - 350.0f) / 2.0f;  // pixels: 700 units at half a pixel each, centred
  const float mid = static_cast<float>(height) / 2.0f;
  const Rgb frame = At(left + 1.0f, mid);
  EXPECT_TRUE(frame.r < 150 && frame.r > 80 && frame.b < frame.r) << "the dark frame at the edge: " << frame;
  const Rgb inside = At(left + 10.0f, mid);
  EXPECT_TRUE(inside.r > 220 && inside.g > 210) << "the light fill 10 px in: " << inside;

  // Stretched whole, the same frame grows to about 22 px wide.
  ui->GetTransform().Find("Panel")->GetGameObject().GetComponent<Image>()->SetType(ImageType::Simple);
  Frames(1);
  const Rgb stretched = At(left + 10.0f, mid);
  EXPECT_TRUE(stretched.r < 150) << stretched;
}

}  // namespace
}  // namespace reaper::test

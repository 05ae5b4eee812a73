/*
 * Drives the camera with fed pointer and zoom input in a stepped ActorWorld and checks that it
 * keeps to its limits, stays over the ground and leaves presses meant for something else alone.
 * Input is fed first and the following Step acts on it, so the order of the two matters
 * throughout. The fixture's Drag plays a one-finger pan and checks the bounds on each moving
 * frame, and CornerOffGround works out where a corner of the view meets the ground.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/actors/CameraMgr.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/actors/ActorWorld.h"

namespace reaper::test {
namespace {

struct UiCloseWatch {
  UiCloseWatch() { Send::RegisterMsg(SendType::DisableAllUI, this, &UiCloseWatch::On); }
  ~UiCloseWatch() { Send::UnregisterMsg(SendType::DisableAllUI, this, &UiCloseWatch::On); }
  void On(MsgArgs) { ++count; }
  int count = 0;
};

// Google Test builds a new fixture for each test, so each one starts with its own world, while the
// cases inside a test share it.
class CameraMgrTest : public ::testing::Test {
 protected:
  CameraMgr& Cam() { return CameraMgr::Instance(); }
  Vec2 Center() const { return {Screen::Width() * 0.5f, Screen::Height() * 0.5f}; }
  // Presses at the centre, drags by `delta` pixels over `frames` frames and
  // checks the camera's goal and place stay in bounds on every frame.
  void Drag(Vec2 delta, int frames) {
    const Vec2 start = Center();
    Input::FeedPointerDown(0, start);
    w.Game().Step();
    for (int i = 1; i <= frames; ++i) {
      // Each position is worked out from the start and not from the last one, so rounding does not
      // add up and the last frame lands on start + delta. 4000 px over 60 frames are about 67 px a
      // frame.
      Input::FeedPointerMove(0, start + delta * (static_cast<float>(i) / static_cast<float>(frames)));
      w.Game().Step();
      ExpectInBounds(Cam().TargetPos());
      // The goal and the camera are checked apart, because the camera may still be on its way to
      // the goal.
      ExpectInBounds(Camera::Main()->GetTransform().Position());
    }
    Input::FeedPointerUp(0, start + delta);
    w.Game().Step(2);
  }
  void ExpectInBounds(Vec3 p) {
    EXPECT_GE(p.x, CameraMgr::MIN_X);
    EXPECT_LE(p.x, CameraMgr::MAX_X);
    // The near limit depends on the field of view, so it is asked for anew each time; the small
    // slack is for rounding.
    EXPECT_GE(p.z, Cam().NearZ(Camera::Main()->FieldOfView()) - 1e-3f);
    EXPECT_LE(p.z, Cam().HeightZ());
  }

  ActorWorld w;
};

TEST_F(CameraMgrTest, ALongDragStopsAtTheBoundsWhoseFarEdgeFollowsTheHouses) {
  EXPECT_FLOAT_EQ(Cam().HeightZ(), 14.0f) << "one house unlocked";
  struct Case {
    const char* what;
    Vec2 delta;
    int axis;  // 0: x, 2: z
    float bound;
  };
  // The scene follows the finger: dragging right moves the camera to -x, up to -z.
  const float nearZ = Cam().NearZ(Camera::Main()->FieldOfView());
  for (const Case& c : {Case{"right", {4000, 0}, 0, CameraMgr::MIN_X}, Case{"left", {-4000, 0}, 0, CameraMgr::MAX_X},
                        Case{"up", {0, 20000}, 2, nearZ}, Case{"down", {0, -20000}, 2, 14.0f}}) {
    SCOPED_TRACE(c.what);
    // The cases run on from each other: the drag to the left starts at MIN_X, where the first one
    // stopped, and has to cross the full width to MAX_X.
    Drag(c.delta, 60);
    const Vec3 t = Cam().TargetPos();
    EXPECT_FLOAT_EQ(c.axis == 0 ? t.x : t.z, c.bound);
  }
  Send::SendMsg(SendType::UnlockHouse, {MsgValue(1)});
  // The far edge lies 14 units out for each unlocked house: one house gives 14, two give 28.
  EXPECT_FLOAT_EQ(Cam().HeightZ(), 14.0f * WorldMgr::Instance().GetUnlockHouseCount());
}

TEST_F(CameraMgrTest, ALongPinchKeepsTheFieldOfViewInsideItsRangeWithOneZoomTweenAtATime) {
  Camera* cam = Camera::Main();
  const Vec2 c = Center();
  struct Case {
    const char* what;
    float from, to;  // finger distance, px
    float end;
  };
  for (const Case& k :
       {Case{"narrowing", 300, 200, CameraMgr::MAX_FOV}, Case{"spreading", 200, 400, CameraMgr::MIN_FOV}}) {
    SCOPED_TRACE(k.what);
    // The fingers lie evenly on both sides of the centre and move evenly too, so their midpoint
    // stays put and only the distance changes.
    Input::FeedPointerDown(0, c - Vec2{k.from / 2, 0});
    Input::FeedPointerDown(1, c + Vec2{k.from / 2, 0});
    w.Game().Step(2);
    for (int i = 1; i <= 90; ++i) {
      // The distance reaches its end after 30 frames and is held for the other 60: narrowing from
      // 300 to 200 px is at 250 on frame 15. The limits are checked on each frame, so a tween may
      // not overshoot on its way either.
      const float d = k.from + (k.to - k.from) * std::min(1.0f, i / 30.0f);
      Input::FeedPointerMove(0, c - Vec2{d / 2, 0});
      Input::FeedPointerMove(1, c + Vec2{d / 2, 0});
      w.Game().Step();
      EXPECT_GE(cam->FieldOfView(), CameraMgr::MIN_FOV);
      EXPECT_LE(cam->FieldOfView(), CameraMgr::MAX_FOV);
    }
    EXPECT_NEAR(cam->FieldOfView(), k.end, 0.05f);
    Input::FeedPointerUp(0, c);
    Input::FeedPointerUp(1, c);
    w.Game().Step(30);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), k.end) << "the last step's tween ends on the bound";
  }
  Cam().ChangeFOV(true);
  // A handle to the first tween is kept, since FovTween gives the new one after the next call.
  const Tween first = Cam().FovTween();
  ASSERT_TRUE(first.IsActive());
  Cam().ChangeFOV(true);
  EXPECT_FALSE(first.IsActive()) << "a new zoom step replaces the running one";
  EXPECT_TRUE(Cam().FovTween().IsActive());
}

TEST_F(CameraMgrTest, OnlyAPressOnEmptyWorldPansAndClosesThePanels) {
  const Vec3 home = Cam().TargetPos();
  UiCloseWatch closes;
  struct Case {
    const char* what;
    std::function<void()> arrange, undo;
    bool pans;
  };
  // Declared outside the cases because undo has to switch off what arrange made; the lambdas
  // capture both by reference.
  GameObject* hud = nullptr;
  GameObject* button = nullptr;
  // The one case that pans has to stay last: home is read only once, so any case after it would
  // find the camera already moved and look as if it had panned.
  const Case cases[] = {
      {"tutorial running", [] { GuideMgr::Instance().SetIsGuide(true); },
       [] { GuideMgr::Instance().SetIsGuide(false); }, false},
      {"window open", [] { WindowMgr::Instance().OpenWindow("RateWindow"); },
       [&] {
         WindowMgr::Instance().CloseWindow("RateWindow");
         // Gives the window half a second to go away before the next case presses the same spot.
         w.Game().Step(30);
       },
       false},
      {"over the HUD",
       [&] {
         // The panel's anchors run from 0 to 1 with no extra size, so it fills the canvas and lies
         // under the press at the centre.
         const Template t("Hud", nlohmann::json::parse(R"({ "name": "Hud", "components": [ { "type": "Canvas" } ],
             "children": [ { "name": "Panel", "components": [
               { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
               { "type": "Image", "color": [0, 0, 0, 0.5] } ] } ] })"));
         hud = w.Game().GetEngine().GetScene().Instantiate(t);
       },
       [&] { hud->SetActive(false); }, false},
      {"on a tap target",
       [&] {
         Transform& ct = Camera::Main()->GetTransform();
         button = GameObject::Create("button");
         button->SetLayer(Layers::NameToLayer("ClickTrigger"));
         // Ten units straight ahead of the camera is the middle of the view, which is where Drag
         // presses.
         button->GetTransform().SetPosition(ct.Position() + ct.Forward() * 10.0f);
         button->AddComponent<BoxCollider>()->SetSize({4, 4, 4});
       },
       [&] { button->SetActive(false); }, false},
      {"empty world", [] {}, [] {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = closes.count;
    c.arrange();
    Drag({300, 0}, 20);
    EXPECT_EQ(Cam().TargetPos().x != home.x, c.pans);
    // One press closes the panels once, however many frames the drag lasts.
    EXPECT_EQ(closes.count - before, c.pans ? 1 : 0);
    c.undo();
  }
}

// Where the ray through a corner of the screen meets the ground's plane, or
// why it does not on the ground: the ground spans x -18..30, z -22..92.
std::string CornerOffGround(Vec2 viewport) {
  const Ray ray = Camera::Main()->ViewportPointToRay(viewport);
  char buf[128];
  // A level or rising ray does not meet the ground ahead of the camera. Leaving here also keeps a
  // zero out of the division below.
  if (!(ray.direction.y < 0.0f)) {
    std::snprintf(buf, sizeof buf, "corner (%.0f, %.0f) looks above the horizon", viewport.x, viewport.y);
    return buf;
  }
  // Follows the ray down to height 0: from height 10, falling 0.5 per unit, it gets there after 20
  // units.
  const Vec3 at = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  // An empty string means the corner is on the ground, so a failed comparison prints the reason by
  // itself.
  if (at.x >= CameraMgr::GROUND_MIN_X && at.x <= CameraMgr::GROUND_MAX_X && at.z >= -22.0f && at.z <= 92.0f) return "";
  std::snprintf(buf, sizeof buf, "corner (%.0f, %.0f) meets the plane past the ground at x %.1f, z %.1f", viewport.x,
                viewport.y, at.x, at.z);
  return buf;
}

TEST_F(CameraMgrTest, OnALandscapeScreenTheViewsCornersStayOnTheGroundWhereverItPansAndZooms) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{844, 390}, Size{1000, 700}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Screen::SetSize(size.width, size.height);
    w.Game().Step(60);
    struct Case {
      const char* what;
      std::function<void()> act;
    };
    // The cases build on each other: both pans happen while the view is at its widest, when its
    // corners reach furthest out.
    const Case cases[] = {
        {"as it starts", [] {}},
        {"zoomed out to the widest",
         [&] {
           // Each notch gets a third of a second, as the next zoom step would replace a tween
           // still running.
           for (int i = 0; i < 8; ++i) {
             Input::FeedZoom(-1.0f);
             w.Game().Step(20);
           }
           // The view still widens from where it starts, only not past the ground.
           EXPECT_GT(Camera::Main()->FieldOfView(), 55.0f);
         }},
        {"panned to the far left",
         [&] {
           Drag({4000, 0}, 60);
         }},
        {"panned to the far right",
         [&] {
           Drag({-4000, 0}, 60);
         }},
        {"zoomed in again",
         [&] {
           for (int i = 0; i < 8; ++i) {
             Input::FeedZoom(1.0f);
             w.Game().Step(20);
           }
         }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      c.act();
      // Lets the camera come to rest, so that the corners are measured at the place it was sent
      // to.
      w.Game().Step(60);
      for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) EXPECT_EQ(CornerOffGround(corner), "");
    }
  }
  // The screen size is not part of the fixture's world and would otherwise stay changed for later
  // tests.
  Screen::SetSize(750, 1334);
}

TEST_F(CameraMgrTest, PannedToTheNearEdgeTheViewsBottomStaysOnTheGroundAtEveryZoom) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{750, 1334}, Size{390, 844}, Size{844, 390}, Size{1000, 700}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Screen::SetSize(size.width, size.height);
    w.Game().Step(60);
    auto zoom = [&](float notch) {
      for (int i = 0; i < 8; ++i) {
        Input::FeedZoom(notch);
        w.Game().Step(20);
      }
    };
    struct Case {
      const char* what;
      std::function<void()> act;
    };
    const Case cases[] = {
        {"dragged to the near edge",
         [&] {
           Drag({0, 20000}, 60);
         }},
        // A wider view reaches less far below the camera: it steps forward.
        {"zoomed out to the widest there", [&] { zoom(-1.0f); }},
        {"zoomed in to the narrowest and dragged again",
         [&] {
           // The near bound moves with the field of view, so after the zoom the camera has to be
           // dragged to it again.
           zoom(1.0f);
           Drag({0, 20000}, 60);
         }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      c.act();
      w.Game().Step(90);
      // Viewport y 0 is the bottom of the screen, the side that shows the ground nearest to the
      // camera.
      for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}}) {
        EXPECT_EQ(CornerOffGround(corner), "");
        // The bound is the ground's edge, not short of it: the bottom edge
        // comes within a unit of the near side.
        const Ray ray = Camera::Main()->ViewportPointToRay(corner);
        const Vec3 at = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
        // The ground begins at z -22, so with the check above the bottom edge must land between
        // -22 and -21. A bound that merely stopped the camera early would pass the first check and
        // fail this one.
        EXPECT_LT(at.z, -21.0f);
      }
    }
  }
  Screen::SetSize(750, 1334);
}

}  // namespace
}  // namespace reaper::test

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Bitmap.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/actors/PeopleProxy.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/ui/GuideWindow.h"
#include "game/ui/UiHooks.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper::test {
namespace {

float UnitsToPixels() { return Canvas::ScreenScale(Screen::Width(), Screen::Height()); }

bool AtClickPeople() {
  const GuideMgr& g = GuideMgr::Instance();
  return g.IsGuide() && g.CurGuideType() == GuideType::ClickPeople;
}

// The fingertip of the hand sprite, as a share of the picture from its
// bottom-left: the middle of the topmost row of opaque pixels.
Vec2 FingertipOfSprite() {
  std::string error;
  const auto hand = Bitmap::LoadPng(std::string(REAPER_ASSETS_DIR) + "/Atlas/UI/guideHand.png", error);
  EXPECT_TRUE(hand) << error;
  if (!hand) return {};
  for (int y = 0; y < hand->height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < hand->width; ++x)
      if (hand->At(x, y)[3] > 128) {
        if (first < 0) first = x;
        last = x;
      }
    if (first >= 0)
      return {(static_cast<float>(first + last) / 2.0f + 0.5f) / static_cast<float>(hand->width),
              1.0f - static_cast<float>(y) / static_cast<float>(hand->height)};
  }
  ADD_FAILURE() << "the hand sprite is empty";
  return {};
}

// A player back at the tutorial's last look at the street (the "loop" save
// has houses and people): 1.5 s later the step asks for a tap on a person.
struct ClickPeopleStreet {
  void Start() {
    game = std::make_unique<GameHarness>(dir.Path(), "loop");
    GuideMgr::Instance().SetIsGuide(true);
    GuideMgr::Instance().SetCurGuideType(GuideType::LookAtGround);
    GuideWindow::OpenIfGuiding();
    Send::SendMsg(SendType::SetGuide, Send::Empty());
    game->RunSeconds(2.0);
    ASSERT_TRUE(AtClickPeople());
    for (int i = 0; i < 600 && !GuideWindow::Instance()->PointerShown(); ++i) game->Step();
    ASSERT_TRUE(GuideWindow::Instance()->PointerShown()) << "nobody to point at";
  }

  static PeopleProxy* Pointed() {
    Transform* t = UiHooks::getFirstPeople ? UiHooks::getFirstPeople() : nullptr;
    return t ? t->GetGameObject().GetComponent<PeopleProxy>() : nullptr;
  }
  static Vec2 Screen2(Vec3 world) {
    const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The body's centre and radius as the camera shows them, pixels.
  static void BodyOnScreen(const PeopleProxy& p, Vec2& centre, float& radius) {
    centre = Screen2(p.BodyCenter());
    radius = (Screen2(p.BodyCenter() + Camera::Main()->GetTransform().Right() * p.BodyRadius()) - centre).Magnitude();
  }
  // Where the drawn fingertip is, pixels: from the pointer's rectangle (anchored
  // at the canvas's bottom-left) and the sprite's own fingertip.
  static Vec2 FingertipOnScreen() {
    const RectTransform* r = GuideWindow::Instance()->guide;
    const Vec2 size = r->SizeDelta();
    const Vec2 corner = r->AnchoredPosition() - Vec2(r->Pivot().x * size.x, r->Pivot().y * size.y);
    const Vec2 tip = FingertipOfSprite();
    return (corner + Vec2(tip.x * size.x, tip.y * size.y)) * UnitsToPixels();
  }
  void Tap(Vec2 px) {
    Input::FeedPointerDown(0, px);
    game->Step();
    Input::FeedPointerUp(0, px);
    game->Step(2);
  }

  TempDir dir;
  std::unique_ptr<GameHarness> game;
};

class PeopleTapTest : public ::testing::Test, public ClickPeopleStreet {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(PeopleTapTest, ThePointersFingertipIsOnTheStandingPersonAndOneTapThereEndsTheStep) {
  PeopleProxy* person = Pointed();
  ASSERT_NE(person, nullptr);
  const Vec3 before = person->GetTransform().Position();
  game->RunSeconds(1.5);
  ASSERT_EQ(Pointed(), person) << "the pointer moved to someone else";
  EXPECT_LT(Vec3::Distance(person->GetTransform().Position(), before), 0.02f) << "the pointed person walked on";

  Vec2 centre;
  float radius = 0.0f;
  BodyOnScreen(*person, centre, radius);
  ASSERT_GT(radius, 2.0f);
  const Vec2 tip = FingertipOnScreen();
  EXPECT_LT((tip - centre).Magnitude(), radius * 0.5f)
      << "fingertip (" << tip.x << ", " << tip.y << "), body (" << centre.x << ", " << centre.y << ") r " << radius;

  Tap(tip);
  EXPECT_FALSE(AtClickPeople());
  EXPECT_EQ(person->State(), PeopleState::Dead);
}

TEST(PeopleTapNearTest, ATapThatNothingTookGoesToAPersonWithin40UnitsOfTheBody) {
  struct Case {
    const char* what;
    float units;  // how far from the body's outline (or, with fromCentre, its centre)
    bool fromCentre;
    bool standIn;  // a tap target (a grave's "Add") stands under the tap point
    bool killed;
  };
  const Case cases[] = {
      {"a tap just beside the body", 20.0f, false, false, true},
      {"a tap 30 units beside the body", 30.0f, false, false, true},
      {"a tap 100 units from the centre", 100.0f, true, false, false},
      {"a tap on a tap target beside the body", 20.0f, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClickPeopleStreet run;
    run.Start();
    if (::testing::Test::HasFatalFailure()) return;
    // A tappable person well inside the screen (the pointer may be on
    // someone out of sight); people walk in and out of view.
    const auto inView = [](const PeopleProxy& p) {
      const Vec2 at = ClickPeopleStreet::Screen2(p.BodyCenter());
      return at.x > 150.0f && at.y > 150.0f && at.x < static_cast<float>(Screen::Width()) - 150.0f &&
             at.y < static_cast<float>(Screen::Height()) - 150.0f;
    };
    PeopleProxy* person = nullptr;
    for (int frame = 0; frame < 60 * 30 && !person; ++frame) {
      for (PeopleProxy* p : PeopleMgr::Instance().PeopleList())
        if (p->Tappable() && inView(*p)) person = p;
      if (!person) run.game->Step();
    }
    ASSERT_NE(person, nullptr);
    Vec2 centre;
    float radius = 0.0f;
    ClickPeopleStreet::BodyOnScreen(*person, centre, radius);
    const float px = UnitsToPixels();
    const float distance = c.fromCentre ? c.units * px : radius + c.units * px;

    // The way from the body that keeps farthest from everybody else.
    const Camera* cam = Camera::Main();
    Vec2 best;
    float bestClearance = -1.0f;
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 0.785398f;
      const Vec2 at = centre + Vec2(std::cos(a), std::sin(a)) * distance;
      if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(Screen::Width()) ||
          at.y > static_cast<float>(Screen::Height()))
        continue;
      RaycastHit hit;
      if (Physics::Raycast(cam->ScreenPointToRay(at), cam->FarClipPlane(),
                           Layers::Mask(Layers::NameToLayer("ClickTrigger")), hit)) {
        ADD_FAILURE() << "DEBUG hit " << hit.collider->GetGameObject().Name() << " at " << at.x << "," << at.y
                      << " centre " << centre.x << "," << centre.y << " r " << radius;
        continue;
      }
      float clearance = 1e9f;
      for (PeopleProxy* other : PeopleMgr::Instance().PeopleList()) {
        if (other == person || !other->Tappable()) continue;
        Vec2 oc;
        float orad = 0.0f;
        ClickPeopleStreet::BodyOnScreen(*other, oc, orad);
        clearance = std::fmin(clearance, (at - oc).Magnitude() - orad);
      }
      if (clearance > bestClearance) {
        bestClearance = clearance;
        best = at;
      }
    }
    ASSERT_GT(bestClearance, PeopleMgr::kTapSlackUnits * px + 4.0f) << "no free spot beside the person";

    int standInTaps = 0;
    struct Counter {
      int* n;
      void Hit() { ++*n; }
    } counter{&standInTaps};
    if (c.standIn) {
      // A small tap target halfway between the camera and the person, under the tap point.
      const Ray ray = cam->ScreenPointToRay(best);
      const float along = Vec3::Distance(cam->GetTransform().Position(), person->BodyCenter()) * 0.5f;
      GameObject* add = GameObject::Create("AddStandIn");
      add->SetLayer(Layers::NameToLayer("ClickTrigger"));
      add->GetTransform().SetPosition(ray.origin + ray.direction * along);
      add->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
      add->AddComponent<ClickTriggerProxy>()->clickAction.Add(&counter, &Counter::Hit);
    }
    run.Tap(best);
    EXPECT_EQ(person->State() == PeopleState::Dead, c.killed);
    EXPECT_EQ(!AtClickPeople(), c.killed);
    if (c.standIn) {
      EXPECT_EQ(standInTaps, 1) << "the tap target lost its tap";
    }
  }
}

}  // namespace
}  // namespace reaper::test

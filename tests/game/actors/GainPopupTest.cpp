#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/GainProxy.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper::test {
namespace {

struct ScreenBox {
  float x0, y0, x1, y1;
  bool Overlaps(const ScreenBox& o, float slack) const {
    return x0 < o.x1 - slack && o.x0 < x1 - slack && y0 < o.y1 - slack && o.y0 < y1 - slack;
  }
};

template <class T>
std::vector<T*> AllInScene(bool includeInactive) {
  std::vector<T*> out;
  for (const auto& root : Scene::Active()->Roots()) root->GetComponentsInChildren(out, includeInactive);
  return out;
}

// The box on screen of a pop-up's canvas (its text is fitted inside it).
ScreenBox BoxOf(const GainProxy& pop) {
  const Canvas* canvas = pop.GetGameObject().GetComponentInChildren<Canvas>();
  std::array<Vec3, 4> corners;
  canvas->GetGameObject().GetComponent<RectTransform>()->GetWorldCorners(corners);
  ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec3& w : corners) {
    const Vec3 s = Camera::Main()->WorldToScreenPoint(w);
    b.x0 = std::min(b.x0, s.x), b.y0 = std::min(b.y0, s.y);
    b.x1 = std::max(b.x1, s.x), b.y1 = std::max(b.y1, s.y);
  }
  return b;
}

std::vector<const GainProxy*> LivePopups() {
  std::vector<const GainProxy*> live;
  for (GainProxy* p : AllInScene<GainProxy>(false))
    if (p->GetGameObject().ActiveInHierarchy()) live.push_back(p);
  return live;
}

TEST(GainPopupTest, PopupsOfOneGraveCloseTogetherStackUpwardAndStayApart) {
  TempDir dir;
  GameHarness game(dir.Path(), "loop");
  game.RunSeconds(0.1);
  // Far from the row of graves, so only these pop-ups are near each other.
  const Transform& cam = Camera::Main()->GetTransform();
  const Vec3 spot = cam.Position() + cam.Forward() * 12.0f;
  const struct {
    const char* what;
    double gap;  // seconds between the two
    bool sameGrave;
    bool stacked;  // the second starts higher than the first did
  } cases[] = {
      {"one grave, 0.1 s apart", 0.1, true, true},
      {"one grave, 0.4 s apart", 0.4, true, true},
      {"one grave, 0.7 s apart", 0.7, true, false},
      {"two graves, 0.1 s apart", 0.1, false, false},
  };
  int graveA = 0, graveB = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game.RunSeconds(1.5);  // the earlier pop-ups are gone
    GainProxy* first = GainProxy::Spawn(&graveA, spot, 400.0);
    ASSERT_NE(first, nullptr);
    const float firstStart = first->GetTransform().Position().y;
    game.RunSeconds(c.gap);
    GainProxy* second = GainProxy::Spawn(c.sameGrave ? &graveA : &graveB, spot, 400.0);
    ASSERT_NE(second, nullptr);
    const float lift = second->GetTransform().Position().y - firstStart;
    if (c.stacked) {
      EXPECT_GE(lift, GainProxy::kLine - 0.01f);
    } else {
      EXPECT_NEAR(lift, 0.0f, 0.01f);
    }
    if (!c.sameGrave) continue;  // side by side in the world, not over each other
    // Apart on screen for as long as both show.
    for (int frame = 0; frame < 70; ++frame) {
      if (!first->GetGameObject().ActiveInHierarchy() || !second->GetGameObject().ActiveInHierarchy()) break;
      ASSERT_FALSE(BoxOf(*first).Overlaps(BoxOf(*second), 0.5f)) << "frame " << frame;
      game.Step();
    }
  }
}

TEST(GainPopupTest, InTheLateGameNoTwoPopupsOverlapAndWorldPanelsDrawOverThem) {
  TempDir dir;
  GameHarness game(dir.Path(), "late");
  // Every panel that takes taps in the world draws over the rest of the world,
  // the pop-ups included; a pop-up never does.
  int panels = 0;
  for (Canvas* canvas : AllInScene<Canvas>(true)) {
    if (canvas->GetRenderMode() != RenderMode::WorldSpace) continue;
    std::vector<Button*> buttons;
    canvas->GetGameObject().GetComponentsInChildren(buttons, true);
    if (buttons.empty()) continue;
    ++panels;
    EXPECT_TRUE(canvas->OverWorld()) << canvas->GetGameObject().Name() << " under "
                                     << canvas->GetTransform().Parent()->GetGameObject().Name();
  }
  EXPECT_GE(panels, 10);
  int seen = 0, together = 0;
  for (int frame = 0; frame < 60 * 40; frame += 3) {
    game.Step(3);
    const std::vector<const GainProxy*> live = LivePopups();
    seen = std::max(seen, static_cast<int>(live.size()));
    for (const GainProxy* p : live) EXPECT_FALSE(p->GetGameObject().GetComponentInChildren<Canvas>()->OverWorld());
    const ScreenBox screen{0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (std::size_t i = 0; i < live.size(); ++i)
      for (std::size_t j = i + 1; j < live.size(); ++j) {
        const ScreenBox a = BoxOf(*live[i]), b = BoxOf(*live[j]);
        if (!a.Overlaps(screen, 0.0f) || !b.Overlaps(screen, 0.0f)) continue;  // off screen, nobody sees it
        ++together;
        ASSERT_FALSE(a.Overlaps(b, 0.5f))
            << "at frame " << frame << ": (" << a.x0 << ", " << a.y0 << ")-(" << a.x1 << ", " << a.y1 << ") and ("
            << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
      }
  }
  // The late game pays into many graves at once.
  EXPECT_GE(seen, 4);
  EXPECT_GT(together, 20);
}

}  // namespace
}  // namespace reaper::test

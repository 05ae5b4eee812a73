#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EnumNames.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"
#include "game/ui/GuideWindow.h"
#include "game/ui/TextSize.h"
#include "game/ui/WindowMgr.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"
#include "tests/game/ui/UiFixture.h"

namespace reaper::test {
namespace {

struct Shape {
  const char* name;
  int width, height;
  Screen::Insets insets;  // pixels
};

// Every screen shape the HUD is laid out for; the notched phone has its
// notch and home bar as a browser reports them.
constexpr Shape kShapes[] = {
    {"phone", 750, 1334, {}},      {"phone", 390, 844, {}},       {"notched phone", 390, 844, {0, 94, 0, 68}},
    {"small phone", 320, 568, {}}, {"large phone", 430, 932, {}}, {"tablet", 768, 1024, {}},
    {"landscape", 1000, 700, {}},  {"landscape", 844, 390, {}},
};

std::string NameOf(const Shape& s) {
  return std::string(s.name) + " " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

class LayoutTest : public UiFixture {
 protected:
  void TearDown() override {
    UiFixture::TearDown();
    Screen::SetSafeArea(0, 0, 0, 0);
    Screen::SetSize(750, 1334);
  }
  // A new game, booted on the shape.
  void BootOn(const Shape& s) {
    game.reset();
    Screen::SetSize(s.width, s.height);
    Screen::SetSafeArea(s.insets.left, s.insets.top, s.insets.right, s.insets.bottom);
    saves_.push_back(std::make_unique<TempDir>());
    game = std::make_unique<GameHarness>(saves_.back()->Path());
    Run(0.2);
  }
  static float Scale() { return Canvas::ScreenScale(Screen::Width(), Screen::Height()); }
  // A canvas rectangle of an object of a window, laid out.
  static UiRect BoxOf(std::string_view window, std::string_view path) {
    BaseWindow* w = WindowMgr::Instance().GetWindow(std::string(window));
    Transform* t = w ? w->GetTransform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << window << "/" << path;
    if (!t) return {};
    Canvas::UpdateAllLayouts();
    return t->GetGameObject().GetComponent<RectTransform>()->CanvasRect();
  }
  // A real tap, through the input system, at a canvas point.
  void TapCanvas(Vec2 canvas) {
    const Vec2 px = canvas * Scale();
    Input::FeedPointerDown(0, px);
    game->Step();
    Input::FeedPointerUp(0, px);
    game->Step();
  }

  std::vector<std::unique_ptr<TempDir>> saves_;
};

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

// The HUD's controls are whole on screen, inside the safe area, clear of
// each other and of the tutorial's caption, on every shape and at both text
// sizes; at large size the text holders grow as far as there is room.
TEST_F(LayoutTest, TheHudIsWholeInsideTheSafeAreaAndClearOfTheCaption) {
  const struct {
    const char* window;
    const char* path;
  } parts[] = {{"MainWindow", "Root/bgCoin"},
               {"MainWindow", "Root/btnSettings"},
               {"MainWindow", "Root/Bottom/btnUpgrade"},
               {"GuideWindow", "Root/Caption"}};
  for (const Shape& shape : kShapes) {
    BootOn(shape);
    ASSERT_TRUE(GuideMgr::Instance().IsGuide());
    ASSERT_TRUE(GuideWindow::Instance() && GuideWindow::Instance()->CaptionShown());
    const Vec2 size = Canvas::ScreenCanvasSize(shape.width, shape.height);
    const float s = Scale();
    const UiRect safe{shape.insets.left / s, shape.insets.bottom / s,
                      size.x - (shape.insets.left + shape.insets.right) / s,
                      size.y - (shape.insets.top + shape.insets.bottom) / s};
    float normalBar = 0.0f;
    for (int textSize : {TextSize::kNormal, TextSize::kLarge}) {
      SCOPED_TRACE(NameOf(shape) + (textSize == TextSize::kLarge ? " large text" : " normal text"));
      LocalSave::SetInt(TextSize::kStoreKey, textSize);
      Send::SendMsg(SendType::TextSizeChanged, Send::Empty());
      Run(0.05);  // a frame: the tutorial places its caption for the new size
      std::vector<UiRect> boxes;
      for (const auto& part : parts) {
        const UiRect b = BoxOf(part.window, part.path);
        EXPECT_GE(b.x, safe.x - 0.01f) << part.path;
        EXPECT_GE(b.y, safe.y - 0.01f) << part.path;
        EXPECT_LE(b.Max().x, safe.Max().x + 0.01f) << part.path;
        EXPECT_LE(b.Max().y, safe.Max().y + 0.01f) << part.path;
        for (std::size_t i = 0; i < boxes.size(); ++i)
          EXPECT_FALSE(Overlap(b, boxes[i])) << part.path << " over " << parts[i].path;
        boxes.push_back(b);
      }
      // The gold bar keeps its size on screen within the clamp (0.42 to 1 px
      // a unit), never the giant bar of a stretched landscape HUD.
      const float barPixels = boxes[0].height * s;
      if (textSize == TextSize::kNormal) {
        normalBar = barPixels;
        EXPECT_GE(barPixels, 88.0f * 0.42f);
        EXPECT_LE(barPixels, 88.0f);
      } else {
        EXPECT_NEAR(barPixels, normalBar * TextSize::kLargeScale, 0.01f) << "the gold bar has room to grow";
      }
    }
    LocalSave::SetInt(TextSize::kStoreKey, TextSize::kNormal);
  }
}

// The text size is read where the HUD lays out: a window opened after the
// change, and a change of the screen's shape, both follow it.
TEST_F(LayoutTest, TheTextSizeHoldsThroughOpeningAndResizing) {
  BootOn(kShapes[0]);
  LocalSave::SetInt(TextSize::kStoreKey, TextSize::kLarge);
  WindowMgr::Instance().OpenWindow("SettingsWindow");
  Run(0.5);
  ASSERT_TRUE(IsOpen("SettingsWindow"));
  BaseWindow* settings = WindowMgr::Instance().GetWindow("SettingsWindow");
  Transform* content = settings->GetTransform().Find("Root");
  ASSERT_NE(content, nullptr);
  float grown = 1.0f;
  for (int i = 0; i < content->ChildCount(); ++i) grown = std::max(grown, content->GetChild(i)->LocalScale().x);
  EXPECT_GT(grown, 1.1f) << "the settings card lays out at the large size when it opens";

  // Without a message: a new shape lays the open windows out again.
  Transform* caption = GuideWindow::Instance()->GetTransform().Find("Root/Caption");
  ASSERT_NE(caption, nullptr);
  Send::SendMsg(SendType::TextSizeChanged, Send::Empty());
  Canvas::UpdateAllLayouts();  // a frame drawn at the first shape
  const float before = caption->LocalScale().x;
  Screen::SetSize(844, 390);
  Run(0.1);
  Canvas::UpdateAllLayouts();  // as the next frame drawn does
  EXPECT_NE(caption->LocalScale().x, before) << "the caption's room changed with the screen";
  const UiRect b = BoxOf("GuideWindow", "Root/Caption");
  const Vec2 size = Canvas::ScreenCanvasSize(844, 390);
  EXPECT_GE(b.x, -0.01f);
  EXPECT_LE(b.Max().x, size.x + 0.01f);
  LocalSave::SetInt(TextSize::kStoreKey, TextSize::kNormal);
}

// Body text is at least 12 px high on every shape, best-fit texts at their smallest.
TEST_F(LayoutTest, HudTextIsNeverBelowTwelvePixels) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(NameOf(shape));
    BootOn(shape);
    for (const char* window : {"MainWindow", "GuideWindow"}) {
      BaseWindow* w = WindowMgr::Instance().GetWindow(std::string(window));
      ASSERT_NE(w, nullptr) << window;
      std::vector<Text*> texts;
      w->GetGameObject().GetComponentsInChildren<Text>(texts, true);
      ASSERT_FALSE(texts.empty()) << window;
      for (const Text* t : texts) {
        const int smallest = t->BestFit() ? t->MinSize() : t->FontSize();
        EXPECT_GE(static_cast<float>(smallest) * Scale(), 12.0f - 1e-3f)
            << window << " " << t->GetGameObject().Name() << " at " << smallest << " units";
      }
    }
  }
}

// The tutorial's first two steps, a tap on the build spot in the world and a
// tap on the free unlock button, each taken where the pointer points.
TEST_F(LayoutTest, TappingWhereTheGuidePointsAdvancesTheTutorialOnEveryShape) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(NameOf(shape));
    BootOn(shape);
    const Vec2 size = Canvas::ScreenCanvasSize(shape.width, shape.height);
    for (GuideType step : {GuideType::StartGuide, GuideType::ClickHouseUnlock}) {
      ASSERT_EQ(GuideMgr::Instance().CurGuideType(), step) << EnumToName(step);
      GuideWindow* guide = GuideWindow::Instance();
      ASSERT_TRUE(guide && guide->PointerShown()) << EnumToName(step);
      const Vec2 at = guide->PointerCanvasPos();
      ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y)
          << EnumToName(step) << " points at " << at.x << ", " << at.y;
      TapCanvas(at);
      Run(0.3);
      EXPECT_NE(GuideMgr::Instance().CurGuideType(), step) << "the tap at the pointer missed " << EnumToName(step);
    }
  }
}

}  // namespace
}  // namespace reaper::test

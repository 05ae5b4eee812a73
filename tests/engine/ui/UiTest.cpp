/*
 * Drives the UI layer through a real engine loop: the tests build small object trees in code or
 * from JSON templates, feed raw pointer input, step frames and check layout, picking, clicks,
 * scrolling and tweens. Box and the Make helpers describe rectangles, and the UiTest fixture
 * supplies the engine, the tween manager and the event system. Input is only queued by the Feed
 * calls and takes effect in the next engine.Step(), so the number and order of steps is part of
 * what each input test checks. Screen coordinates are pixels with y pointing up; on the default
 * 750 x 1334 screen one canvas unit is one pixel, which makes (375, 667) the centre that most taps
 * aim at.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiEventSystem.h"
#include "support/LogCapture.h"

namespace reaper {
namespace {

// The values handed to a RectTransform. The size is added to the span between the anchors, so it
// is the full size when both anchors coincide and a margin when they differ: across a 400-wide
// parent, anchors 0 and 1 with size -20 give 380. The rows below fill it by position, so the order
// of the fields matters.
struct Box {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};
};

// A null parent makes a root object. The RectTransform is added before the caller adds any graphic
// or button to the object.
GameObject* MakeUi(const char* name, Transform* parent, const Box& box) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(box.anchorMin, box.anchorMax);
  rt->SetPivot(box.pivot);
  rt->SetSizeDelta(box.size);
  rt->SetAnchoredPosition(box.position);
  return go;
}

Image* MakeImage(const char* name, Transform* parent, const Box& box) {
  return MakeUi(name, parent, box)->AddComponent<Image>();
}

// The anchors span the whole parent and the size adds nothing, so the rectangle equals the
// parent's at any parent size.
Box Stretch() { return Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}; }
// Anchored at the parent's centre.
Box Centred(Vec2 size, Vec2 position = {}, Vec2 pivot = {0.5f, 0.5f}) {
  // The size comes first in the parameters but last in Box, because callers nearly always give it
  // and often leave the position out.
  return Box{{0.5f, 0.5f}, {0.5f, 0.5f}, pivot, position, size};
}

// Each test gets a fresh engine, but Screen is static and outlives it, so its size is set again on
// both sides of a test; otherwise a test that resizes the screen would shift the pixel positions
// of the next one.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(750, 1334); }
  void TearDown() override { Screen::SetSize(750, 1334); }

  Canvas* MakeCanvas(const char* name, int sortOrder) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortOrder(sortOrder);
    return canvas;
  }
  // Press and release are fed in separate frames, each followed by a step. Different points stand
  // for a finger that slides before it lifts, without any move event in between.
  void Tap(Vec2 down, Vec2 up) {
    Input::FeedPointerDown(0, down);
    engine.Step();
    Input::FeedPointerUp(0, up);
    engine.Step();
  }
  void Tap(Vec2 at) { Tap(at, at); }

  // Must stay the first of the three: the other two take its address when they are built, and
  // members are destroyed in reverse order, so the engine outlives both.
  Engine engine;
  TweenManager tweens{&engine};
  UiEventSystem events{&engine};
};

// The expected rectangle is left, bottom, width and height measured from the parent's pivot, so
// the parent's own edges lie at -200 and 200 across and at -100 and 100 up.
struct LayoutRow {
  const char* what;
  Box box;
  UiRect expected;  // in the parent's space, parent is 400 x 200 centred on its pivot
};

// The anchored position moves the pivot away from the anchors. For the top-right row the anchor is
// (200, 100), the position puts the pivot at (195, 95), and since the pivot is the child's own
// top-right corner, its 50 x 50 rectangle starts at (145, 45). With split anchors the span runs
// from -100 to 100 and from -100 to 0; the zero size keeps that 200 x 100 area and the position
// shifts it right by 5.
TEST_F(UiTest, RectLayoutFollowsAnchorsAndPivot) {
  const LayoutRow rows[] = {
      {"centred", Box{}, {-50, -50, 100, 100}},
      {"bottom-left corner", Box{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {-190, -80, 100, 50}},
      {"stretched with margins", Box{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -20}}, {-190, -90, 380, 180}},
      {"top-right corner", Box{{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}}, {145, 45, 50, 50}},
      {"top bar", Box{{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 60}}, {-200, 40, 400, 60}},
      {"pivot at own corner", Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {}, {100, 50}}, {0, 0, 100, 50}},
      {"split anchors", Box{{0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {5, 0}, {0, 0}}, {-95, -100, 200, 100}},
  };
  GameObject* parent = MakeUi("parent", nullptr, Centred({400, 200}));
  for (const LayoutRow& row : rows) {
    GameObject* child = MakeUi(row.what, &parent->GetTransform(), row.box);
    auto* rt = child->GetComponent<RectTransform>();
    EXPECT_EQ(rt->RectInParent(), row.expected) << row.what;
    // The Transform sits on the pivot.
    const Vec3 local = child->GetTransform().LocalPosition();
    // Layout and Transform have to agree, since children and drawing build on the Transform while
    // the rectangle comes from the anchors.
    EXPECT_EQ((Vec2{local.x, local.y}), rt->LayoutPosition()) << row.what;
    EXPECT_EQ(rt->Size(), (Vec2{row.expected.width, row.expected.height})) << row.what;
  }
}

// Position flows both ways: a tween writes to the Transform and the RectTransform adopts the
// result as its anchored position, while a new size on the parent travels down to anchored
// children at the next layout.
TEST_F(UiTest, TransformMovesAreTakenOverAndParentResizesReachChildren) {
  Canvas* canvas = MakeCanvas("canvas", 0);
  GameObject* panel = MakeUi("panel", &canvas->GetTransform(), Centred({400, 200}));
  GameObject* bar = MakeUi("bar", &panel->GetTransform(), Box{{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 20}});
  auto* panelRt = panel->GetComponent<RectTransform>();
  tweens.LocalMove(panel->GetTransform(), {30, 40, 0}, 0.1f);
  // Runs twice the length of the tween, so the move has surely ended and the end value can be
  // compared exactly.
  engine.RunFor(0.2);
  EXPECT_EQ(panelRt->AnchoredPosition(), (Vec2{30, 40}));
  canvas->UpdateLayout();
  EXPECT_EQ(panel->GetTransform().LocalPosition(), (Vec3{30, 40, 0}));  // the layout did not snap it back

  panelRt->SetSizeDelta({600, 300});
  canvas->UpdateLayout();
  // The panel is now 300 tall, so its top edge is at 150; the bar hangs from it by its top pivot
  // and, being 20 tall, starts at 130. Its width follows the panel's 600 because its anchors span
  // it.
  EXPECT_EQ(bar->GetComponent<RectTransform>()->RectInParent(), (UiRect{-300, 130, 600, 20}));
  EXPECT_EQ(bar->GetTransform().LocalPosition(), (Vec3{0, 150, 0}));
}

// The scale is pixels per canvas unit.
struct ScreenRow {
  int width, height;
  Vec2 canvasSize;
  float scale;
};

// The scale is the screen's width divided by 750, and the canvas height is the pixel height
// divided by that scale: 1080 / 750 = 1.44 and 1920 / 1.44 = 1333.33. A landscape screen therefore
// gets a low canvas, not a wider one.
TEST_F(UiTest, ScreenCanvasIs750UnitsWide) {
  const ScreenRow rows[] = {
      {750, 1334, {750, 1334}, 1.0f},
      {1080, 1920, {750, 1333.3334f}, 1.44f},
      {1920, 1080, {750, 421.875f}, 2.56f},
      {375, 667, {750, 1334}, 0.5f},
  };
  Canvas* canvas = MakeCanvas("canvas", 0);
  Image* corner = MakeImage("corner", &canvas->GetTransform(), Box{{1, 1}, {1, 1}, {1, 1}, {}, {100, 100}});
  for (const ScreenRow& row : rows) {
    Screen::SetSize(row.width, row.height);
    const std::string what = std::to_string(row.width) + "x" + std::to_string(row.height);
    EXPECT_NEAR(canvas->Size().x, row.canvasSize.x, 1e-3f) << what;
    EXPECT_NEAR(canvas->Size().y, row.canvasSize.y, 1e-2f) << what;
    EXPECT_NEAR(canvas->ScaleFactor(), row.scale, 1e-5f) << what;
    canvas->UpdateLayout();
    // Measured from the canvas's bottom-left corner, so the 100-unit square in the top-right
    // corner starts at the canvas size minus 100.
    const UiRect r = corner->GetRectTransform().CanvasRect();
    EXPECT_NEAR(r.x, row.canvasSize.x - 100, 1e-2f) << what;
    EXPECT_NEAR(r.y, row.canvasSize.y - 100, 1e-2f) << what;
    // The top-right pixel lies on it, the middle of the screen does not.
    const Vec2 topRight{static_cast<float>(row.width) - 1, static_cast<float>(row.height) - 1};
    EXPECT_EQ(UiEventSystem::PickGraphic(topRight), corner) << what;
    // Null because a canvas is not a graphic itself: where no image lies, nothing is picked.
    EXPECT_EQ(UiEventSystem::PickGraphic({row.width * 0.5f, row.height * 0.5f}), nullptr) << what;
  }
}

// Sort order is compared first, then the place in the hierarchy, with children above their
// parents. Offsets from the centre: the panel covers -200 to 200, first -150 to 50, second -50 to
// 150, and nested, placed at -60 within first, covers -130 to -90. Each probe point is chosen so
// that exactly one of these rules decides.
TEST_F(UiTest, TopmostGraphicTakesThePick) {
  Canvas* back = MakeCanvas("back", 0);
  Canvas* front = MakeCanvas("front", 10);
  Canvas* frontLater = MakeCanvas("frontLater", 10);
  // `back` was made first but the sort order decides; `frontLater` ties with
  // `front` and wins by coming later in the hierarchy.
  Image* bg = MakeImage("bg", &back->GetTransform(), Stretch());
  Image* panel = MakeImage("panel", &front->GetTransform(), Centred({400, 400}, {}));
  Image* first = MakeImage("first", &panel->GetTransform(), Centred({200, 200}, {-50, 0}));
  Image* second = MakeImage("second", &panel->GetTransform(), Centred({200, 200}, {50, 0}));
  Image* nested = MakeImage("nested", &first->GetTransform(), Centred({40, 40}, {-60, 0}));
  Image* top = MakeImage("top", &frontLater->GetTransform(), Centred({100, 100}, {0, 500}));
  (void)top;

  const Vec2 mid{375, 667};
  EXPECT_EQ(UiEventSystem::PickGraphic(mid), second);                  // later sibling over earlier
  EXPECT_EQ(UiEventSystem::PickGraphic(mid + Vec2{-140, 0}), first);   // only the first covers it
  EXPECT_EQ(UiEventSystem::PickGraphic(mid + Vec2{-110, 0}), nested);  // a child over its parent
  EXPECT_EQ(UiEventSystem::PickGraphic(mid + Vec2{180, 0}), panel);
  EXPECT_EQ(UiEventSystem::PickGraphic({10, 10}), bg);
  EXPECT_EQ(UiEventSystem::PickGraphic(mid + Vec2{0, 500}), top);

  // From here the graphics are taken out one at a time, each in a different way, and the pick
  // falls to the next one below. Switching off the raycast target leaves the image drawn but not
  // hit.
  second->SetRaycastTarget(false);
  EXPECT_EQ(UiEventSystem::PickGraphic(mid), first);
  // Deactivating the object takes its child nested out as well.
  first->GetGameObject().SetActive(false);
  EXPECT_EQ(UiEventSystem::PickGraphic(mid), panel);
  // Disables only the Image component; the object and its children stay active.
  panel->SetEnabled(false);
  EXPECT_EQ(UiEventSystem::PickGraphic(mid), bg);
  front->SetSortOrder(-1);
  panel->SetEnabled(true);
  EXPECT_EQ(UiEventSystem::PickGraphic(mid), bg);  // the panel's canvas now draws behind
}

// A group's alpha and its raycast blocking both reach down the hierarchy. The alphas multiply
// along the way, 0.5 * 0.5 = 0.25, and an outer group that does not block lets taps through
// everything inside it, even content with a group of its own.
TEST_F(UiTest, CanvasGroupsLetTapsThroughAndMultiplyAlpha) {
  Canvas* canvas = MakeCanvas("canvas", 0);
  Image* bg = MakeImage("bg", &canvas->GetTransform(), Stretch());
  GameObject* window = MakeUi("window", &canvas->GetTransform(), Stretch());
  auto* outer = window->AddComponent<CanvasGroup>();
  Image* content = MakeImage("content", &window->GetTransform(), Centred({300, 300}, {}));
  auto* inner = content->GetGameObject().AddComponent<CanvasGroup>();
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(inner->EffectiveAlpha(), 0.25f);

  std::vector<UiDrawItem> items;
  canvas->CollectGraphics(items);
  // The window has no graphic, so only the background and the content are listed, from back to
  // front.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].graphic, bg);
  EXPECT_EQ(items[1].graphic, content);
  EXPECT_FLOAT_EQ(items[1].alpha, 0.25f);

  const Vec2 mid{375, 667};
  EXPECT_EQ(UiEventSystem::PickGraphic(mid), content);
  outer->SetBlocksRaycasts(false);
  EXPECT_EQ(UiEventSystem::PickGraphic(mid), bg);
  outer->SetBlocksRaycasts(true);
  outer->SetAlpha(-3.0f);
  EXPECT_FLOAT_EQ(outer->Alpha(), 0.0f);  // clamped; an invisible group still blocks
  EXPECT_EQ(UiEventSystem::PickGraphic(mid), content);
}

// Listeners are registered as an object pointer plus a member function, so a counter must outlive
// every tap that can reach its button.
struct ClickCounter {
  int clicks = 0;
  void OnClick() { ++clicks; }
};

// A click needs the press and the release on the same button; the face covers x 275 to 475 and y
// 617 to 717. The test also follows the pointer-over-UI flag, which keeps touches on the UI away
// from the scene.
TEST_F(UiTest, ButtonClicksOnlyWhenPressAndReleaseLandOnIt) {
  Canvas* canvas = MakeCanvas("canvas", 0);
  Image* bg = MakeImage("bg", &canvas->GetTransform(), Stretch());
  // Without this the full-screen image would be hit at the off point too, and the touch there
  // would count as being over the UI.
  bg->SetRaycastTarget(false);
  Image* face = MakeImage("btn", &canvas->GetTransform(), Centred({200, 100}, {}));
  auto* button = face->GetGameObject().AddComponent<Button>();
  Text* label = MakeUi("label", &face->GetTransform(), Stretch())->AddComponent<Text>();
  label->SetText("OK");
  ClickCounter counter;
  button->onClick.Add(&counter, &ClickCounter::OnClick);

  const Vec2 on{375, 667}, off{375, 100};
  Tap(on);
  EXPECT_EQ(counter.clicks, 1);  // the label took the hit and handed it to its button
  Tap(on, off);
  EXPECT_EQ(counter.clicks, 1);
  Tap(off, on);
  EXPECT_EQ(counter.clicks, 1);

  Input::FeedPointerDown(0, on);
  engine.Step();
  EXPECT_TRUE(Input::IsPointerOverUi());
  EXPECT_TRUE(button->IsPressed());
  // No new input is fed for this frame: the flag has to hold by itself while the finger rests.
  engine.Step();
  EXPECT_TRUE(Input::IsPointerOverUi());  // for as long as the finger stays down
  Input::FeedPointerUp(0, on);
  engine.Step();
  EXPECT_EQ(counter.clicks, 2);
  // One more frame passes after the one that handled the release before the flag is expected to be
  // clear.
  engine.Step();
  EXPECT_FALSE(Input::IsPointerOverUi());

  Input::FeedPointerDown(0, off);
  engine.Step();
  EXPECT_FALSE(Input::IsPointerOverUi());  // nothing of the UI there: the scene gets the touch
  Input::FeedPointerUp(0, off);
  engine.Step();

  // Down and up within one frame still click (the release shows a frame later).
  Input::FeedPointerDown(0, on);
  Input::FeedPointerUp(0, on);
  engine.Step();
  engine.Step();
  EXPECT_EQ(counter.clicks, 3);

  // A touch the system cancels clicks nothing.
  Input::FeedPointerDown(0, on);
  engine.Step();
  Input::FeedCancelAll();
  engine.Step();
  engine.Step();
  EXPECT_EQ(counter.clicks, 3);
  EXPECT_EQ(events.PressedButton(), nullptr);

  // The same pair of object and method that was added identifies the listener, and the result
  // tells that it was found.
  EXPECT_TRUE(button->onClick.Remove(&counter, &ClickCounter::OnClick));
  Tap(on);
  EXPECT_EQ(counter.clicks, 3);
}

// A button that may not be clicked still takes the hit, so the tap must not reach the full-screen
// button behind it. This is tried first with the button's own flag off, then with its flag on and
// the group's off; only when both are on does the tap click.
TEST_F(UiTest, NonInteractableButtonSwallowsTheTap) {
  Canvas* canvas = MakeCanvas("canvas", 0);
  Image* under = MakeImage("under", &canvas->GetTransform(), Stretch());
  auto* underButton = under->GetGameObject().AddComponent<Button>();
  Image* face = MakeImage("btn", &canvas->GetTransform(), Box{});
  auto* button = face->GetGameObject().AddComponent<Button>();
  ClickCounter top, below;
  button->onClick.Add(&top, &ClickCounter::OnClick);
  underButton->onClick.Add(&below, &ClickCounter::OnClick);

  button->SetInteractable(false);
  Tap({375, 667});
  auto* group = face->GetGameObject().AddComponent<CanvasGroup>();
  button->SetInteractable(true);
  group->SetInteractable(false);
  Tap({375, 667});
  EXPECT_EQ(top.clicks, 0);
  EXPECT_EQ(below.clicks, 0);
  group->SetInteractable(true);
  Tap({375, 667});
  EXPECT_EQ(top.clicks, 1);
}

// Picking follows the Transform's scale: at zero there is no area to hit, and at half scale the
// 300-wide face reaches 75 pixels from the centre, so 70 hits and 80 misses. The second half
// destroys the button between press and release.
TEST_F(UiTest, ShrunkOrDestroyedButtonsTakeNoTap) {
  Canvas* canvas = MakeCanvas("canvas", 0);
  Image* face = MakeImage("btn", &canvas->GetTransform(), Centred({300, 300}, {}));
  auto* button = face->GetGameObject().AddComponent<Button>();
  ClickCounter counter;
  button->onClick.Add(&counter, &ClickCounter::OnClick);
  face->GetTransform().SetLocalScale(Vec3::Zero());
  EXPECT_EQ(UiEventSystem::PickGraphic({375, 667}), nullptr);
  face->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(UiEventSystem::PickGraphic({375 + 70, 667}), face);
  EXPECT_EQ(UiEventSystem::PickGraphic({375 + 80, 667}), nullptr);

  Input::FeedPointerDown(0, {375, 667});
  engine.Step();
  EXPECT_EQ(events.PressedButton(), button);
  engine.GetScene().Destroy(face->GetGameObject());
  engine.Step();
  // The event system has to drop its pointer once the object is gone, before the release arrives
  // and looks for the button to click.
  EXPECT_EQ(events.PressedButton(), nullptr);
  Input::FeedPointerUp(0, {375, 667});
  engine.Step();  // under AddressSanitizer a click on the dead button would fail here
  EXPECT_EQ(counter.clicks, 0);
}

// The press effect is a factor on top of the button's own scale, eased in and out over several
// frames. Each part ends by comparing the scale exactly, because a small error left by every press
// would add up over many taps.
TEST_F(UiTest, PressShrinksTheButtonAndReleaseBringsItBackExactly) {
  Canvas* canvas = MakeCanvas("canvas", 0);
  Image* face = MakeImage("btn", &canvas->GetTransform(), Centred({200, 100}, {}));
  auto* button = face->GetGameObject().AddComponent<Button>();
  ClickCounter counter;
  button->onClick.Add(&counter, &ClickCounter::OnClick);
  Transform& t = face->GetTransform();
  const auto stepFrames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  };

  // Held: the face goes down over a few frames and stays at the pressed scale.
  Input::FeedPointerDown(0, {375, 667});
  engine.Step();
  engine.Step();
  // After two frames the scale must lie strictly between its ends, which shows that it is eased
  // rather than set at once.
  const float early = t.LocalScale().x;
  EXPECT_LT(early, 1.0f);
  EXPECT_GT(early, Button::kPressedScale);
  stepFrames(30);
  EXPECT_FLOAT_EQ(t.LocalScale().x, Button::kPressedScale);
  EXPECT_FLOAT_EQ(t.LocalScale().y, Button::kPressedScale);

  // Let go 2 units inside the full right edge, outside the shrunk face: still a click.
  Input::FeedPointerUp(0, {375 + 98, 667});
  engine.Step();
  // The click comes in the frame of the release and does not wait for the scale to return.
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_LT(t.LocalScale().x, 1.0f);  // on its way back, not snapped
  stepFrames(30);
  EXPECT_EQ(t.LocalScale(), Vec3::One());
  EXPECT_EQ(button->PressFactor(), 1.0f);

  // A button at a scale of its own comes back to that scale; a cancelled touch too.
  t.SetLocalScale({0.5f, 0.5f, 1.0f});
  Input::FeedPointerDown(0, {375, 667});
  stepFrames(30);
  // The factor multiplies the scale the button had before the press instead of replacing it.
  EXPECT_FLOAT_EQ(t.LocalScale().x, 0.5f * Button::kPressedScale);
  Input::FeedCancelAll();
  stepFrames(30);
  EXPECT_EQ(t.LocalScale(), Vec3(0.5f, 0.5f, 1.0f));
  EXPECT_EQ(counter.clicks, 1);

  // Hidden while held: it comes back at its own size.
  t.SetLocalScale(Vec3::One());
  Input::FeedPointerDown(0, {375, 667});
  stepFrames(30);
  face->GetGameObject().SetActive(false);
  face->GetGameObject().SetActive(true);
  // Checked without a step in between: the scale has to be restored by the deactivation or
  // activation itself, not by a later frame.
  EXPECT_EQ(t.LocalScale(), Vec3::One());
  Input::FeedPointerUp(0, {375, 667});
  stepFrames(30);
  EXPECT_EQ(t.LocalScale(), Vec3::One());

  // A disabled button does not move.
  button->SetInteractable(false);
  Input::FeedPointerDown(0, {375, 667});
  stepFrames(30);
  EXPECT_EQ(t.LocalScale(), Vec3::One());
  Input::FeedPointerUp(0, {375, 667});
  stepFrames(2);
  // The second click is from the button that was hidden and shown again while held: both happened
  // between two frames, so the press survived and its release counted. The disabled button added
  // none.
  EXPECT_EQ(counter.clicks, 2);
}

// Cells start at the top-left padding and advance by cell size plus spacing: 100 + 10 = 110 across
// and 80 + 20 = 100 down. The top padding of 7 puts the first cell's lower edge at -7 - 80 = -87
// and that of the second row at -187.
TEST_F(UiTest, GridPlacesChildrenRowByRow) {
  Canvas* canvas = MakeCanvas("canvas", 0);
  GameObject* list = MakeUi("list", &canvas->GetTransform(), Centred({330, 500}, {}, {0, 1}));
  auto* grid = list->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({100, 80});
  grid->SetSpacing({10, 20});
  grid->SetPadding(5, 5, 7, 0);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(MakeUi("cell", &list->GetTransform(), Box{})->GetComponent<RectTransform>());
  cells[2]->GetGameObject().SetActive(false);  // inactive children leave no gap

  grid->Layout();
  // The spacing is added once to the free width because a row of n cells has only n - 1 gaps; 330
  // / 110 gives exactly 3.
  EXPECT_EQ(grid->ColumnCount(4), 3);  // (330 - 10 + 10) / 110
  // The list's pivot is its top-left corner: cells go right, then down.
  EXPECT_EQ(cells[0]->RectInParent(), (UiRect{5, -87, 100, 80}));
  EXPECT_EQ(cells[1]->RectInParent(), (UiRect{115, -87, 100, 80}));
  EXPECT_EQ(cells[3]->RectInParent(), (UiRect{225, -87, 100, 80}));
  EXPECT_EQ(cells[4]->RectInParent(), (UiRect{5, -187, 100, 80}));

  grid->SetConstraint(GridConstraint::FixedColumnCount);
  grid->SetConstraintCount(1);
  grid->Layout();
  // In a single column this cell is the fourth active one, three steps of 100 below the first: -87
  // - 300 = -387.
  EXPECT_EQ(cells[4]->RectInParent(), (UiRect{5, -387, 100, 80}));
}

// One template covers the accepted forms of each property: names for enums, colors as hex text or
// as an array, and arrays for vectors. It also holds two bad values: a fill amount above 1, which
// is clamped silently, and an unreadable color, which logs an error but does not stop the object
// from being built.
TEST_F(UiTest, TemplatesReadUiProperties) {
  // The template names its component types as strings, so they must be registered before
  // Instantiate. More than one test does this in the same process, so registering again has to
  // work.
  RegisterUiComponents();
  test::LogCapture log;
  const nlohmann::json root = nlohmann::json::parse(R"({
    "name": "Root",
    "components": [ { "type": "Canvas", "sortOrder": 7 } ],
    "children": [
      { "name": "icon", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
            "sizeDelta": [-10, 64], "anchoredPosition": [0, 12] },
          { "type": "Image", "spritePack": "Main", "spriteName": "coin", "color": "#FF000080",
            "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 1.5, "raycastTarget": false },
          { "type": "CanvasGroup", "alpha": 0.4, "blocksRaycasts": false },
          { "type": "Button", "interactable": false } ] },
      { "name": "label", "components": [
          { "type": "Text", "text": "金币 100", "fontSize": 32, "alignment": "LowerRight",
            "color": [0, 1, 0], "bestFit": true },
          { "type": "Image", "color": "nonsense" } ] }
    ] })");
  GameObject* go = engine.GetScene().Instantiate(Template("test/ui", root));
  ASSERT_NE(go, nullptr);
  auto* canvas = go->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->SortOrder(), 7);
  Transform* icon = go->GetTransform().Find("icon");
  ASSERT_NE(icon, nullptr);
  auto* rt = icon->GetGameObject().GetComponent<RectTransform>();
  // The root canvas is 750 x 1334 with its centre as origin. The icon spans the bottom edge: 750 -
  // 10 = 740 wide, starting at -370, and 12 above the bottom at -667, which gives -655.
  EXPECT_EQ(rt->RectInParent(), (UiRect{-370, -655, 740, 64}));
  auto* image = icon->GetGameObject().GetComponent<Image>();
  EXPECT_EQ(image->SpritePack(), "Main");
  EXPECT_EQ(image->SpriteName(), "coin");
  // The last two hex digits are the alpha: 0x80 is 128 of 255.
  EXPECT_EQ(image->GetColor(), (Color{1, 0, 0, 128.0f / 255.0f}));
  EXPECT_EQ(image->Type(), ImageType::Filled);
  EXPECT_EQ(image->GetFillMethod(), FillMethod::Radial360);
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
  EXPECT_FALSE(image->RaycastTarget());
  EXPECT_FLOAT_EQ(icon->GetGameObject().GetComponent<CanvasGroup>()->Alpha(), 0.4f);
  EXPECT_FALSE(icon->GetGameObject().GetComponent<Button>()->Interactable());
  auto* text = go->GetTransform().Find("label")->GetGameObject().GetComponent<Text>();
  EXPECT_EQ(text->GetText(), "金币 100");
  EXPECT_EQ(text->FontSize(), 32);
  EXPECT_EQ(text->Alignment(), TextAnchor::LowerRight);
  EXPECT_TRUE(text->BestFit());
  // An array of three numbers leaves the alpha at 1.
  EXPECT_EQ(text->GetColor(), (Color{0, 1, 0, 1}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unreadable color"));
  EXPECT_EQ(log.ErrorCount(), 1) << log.Dump();
}

// A number beyond what its field can hold was cast unchecked (undefined
// behaviour); it is clamped to the nearest value that fits, with a warning.
TEST_F(UiTest, TemplateNumbersOutOfRangeAreClampedWithAWarning) {
  RegisterUiComponents();
  struct Row {
    const char* number;
    int sortOrder;
    float lineSpacing;
    bool warned;
  };
  // The same number goes into integer and float fields. 1e10 is too large for an int but fits a
  // float, so only the integers are clamped; 1e300 exceeds both. -2147483648.5 loses its fraction
  // first and then just fits, so it gives no warning. The smallest int is written as a subtraction
  // because 2147483648 itself does not fit an int.
  const Row rows[] = {{"1e10", 2147483647, 1e10f, true},
                      {"-1e10", -2147483647 - 1, -1e10f, true},
                      {"9223372036854775807", 2147483647, 9.223372e18f, true},
                      {"18446744073709551615", 2147483647, 1.8446744e19f, true},
                      {"1e300", 2147483647, 3.4028235e38f, true},
                      {"-1e300", -2147483647 - 1, -3.4028235e38f, true},
                      {"-2147483648.5", -2147483647 - 1, -2147483648.0f, false},
                      {"12.9", 12, 12.9f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    // Made anew for each row, so that a warning from one number cannot satisfy the check for the
    // next.
    test::LogCapture log;
    const std::string n = r.number;
    // The number is pasted in without quotes, so the parser picks its type: digits alone become a
    // 64-bit integer, a point or an exponent makes a double. The rows thus cover the conversion
    // from both.
    const nlohmann::json root = nlohmann::json::parse(
        R"({"name": "Root", "components": [{"type": "Canvas", "sortOrder": )" + n +
        R"(}, {"type": "Text", "lineSpacing": )" + n + R"(, "fontSize": )" + n +
        R"(}, {"type": "GridLayoutGroup", "cellSize": [)" + n + "," + n + R"(], "constraintCount": )" + n + "}]}");
    GameObject* go = engine.GetScene().Instantiate(Template("test/numbers", root));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Canvas>()->SortOrder(), r.sortOrder);
    EXPECT_EQ(go->GetComponent<Text>()->LineSpacing(), r.lineSpacing);
    EXPECT_EQ(go->GetComponent<GridLayoutGroup>()->CellSize().x, r.lineSpacing);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "the number "), r.warned) << log.Dump();
    // The object stays in the scene, so it is switched off before the next row adds its own.
    go->SetActive(false);
  }
}

TEST_F(UiTest, WorldCanvasIsHitThroughTheMainCamera) {
  GameObject* camGo = GameObject::Create("camera");
  camGo->AddComponent<Camera>()->SetMarkedMain(true);
  Canvas* canvas = MakeCanvas("panel", 0);
  canvas->SetRenderMode(RenderMode::WorldSpace);
  canvas->GetRectTransform().SetSizeDelta({200, 200});
  canvas->GetTransform().SetLocalPosition({0, 0, 10});
  // Brings the 200-unit canvas down to 2 x 2 world units, small enough at distance 10 to leave the
  // screen's corner uncovered.
  canvas->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
  Image* face = MakeImage("face", &canvas->GetTransform(), Stretch());
  EXPECT_EQ(UiEventSystem::PickGraphic({375, 667}), face);
  EXPECT_EQ(UiEventSystem::PickGraphic({20, 20}), nullptr);
  // The screen overlay is in front of any world canvas, whatever the sort orders.
  canvas->SetSortOrder(100);
  Canvas* hud = MakeCanvas("hud", -5);
  // Full width but only 10 units high around the middle, so y 667 hits the strip while y 690
  // passes above it to the world canvas.
  Image* strip = MakeImage("strip", &hud->GetTransform(), Box{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {}, {0, 10}});
  EXPECT_EQ(UiEventSystem::PickGraphic({375, 667}), strip);
  EXPECT_EQ(UiEventSystem::PickGraphic({375, 690}), face);
  canvas->GetTransform().SetLocalPosition({0, 0, -10});  // behind the camera
  EXPECT_EQ(UiEventSystem::PickGraphic({375, 690}), nullptr);
}

// A list of six rows 100 units tall in a window 200 tall at the screen's
// centre (y 567 to 767 on a 750 x 1334 screen, one unit a pixel).
TEST_F(UiTest, AListScrollsByDragAndWheelAndOnlyWhatItShowsTakesTaps) {
  Canvas* canvas = MakeCanvas("canvas", 0);
  Image* window = MakeImage("List", &canvas->GetTransform(), Centred({300, 200}));
  window->SetColor({0, 0, 0, 0});
  window->GetGameObject().AddComponent<RectMask>();
  // Laid out around the window's centre, the content's top would stand above the window; the
  // ScrollRect moves it so that offset 0 shows row 0 at the top, as the first tap confirms.
  GameObject* content = MakeUi("Content", &window->GetTransform(), Centred({300, 600}));
  ClickCounter clicks[6];
  for (int i = 0; i < 6; ++i) {
    Image* face = MakeImage(("row" + std::to_string(i)).c_str(), &content->GetTransform(),
                            Box{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100.0f * static_cast<float>(i)}, {300, 100}});
    face->GetGameObject().AddComponent<Button>()->onClick.Add(&clicks[i], &ClickCounter::OnClick);
  }
  // The content is not assigned: the ScrollRect finds it among the window's children. The largest
  // offset is the content's height minus the window's, 600 - 200 = 400.
  auto* scroll = window->GetGameObject().AddComponent<ScrollRect>();
  ASSERT_EQ(scroll->Content(), content->GetComponent<RectTransform>());
  EXPECT_EQ(scroll->MaxOffset(), 400.0f);
  // Presses at the first y, moves through the others one frame at a time and lifts at the last, so
  // the finger's path is seen step by step. The list must hold at least one value.
  const auto drag = [&](std::initializer_list<float> ys) {
    auto y = ys.begin();
    Input::FeedPointerDown(0, {375, *y});
    engine.Step();
    for (++y; y != ys.end(); ++y) {
      Input::FeedPointerMove(0, {375, *y});
      engine.Step();
    }
    Input::FeedPointerUp(0, {375, *(ys.end() - 1)});
    engine.Step();
  };

  Tap({375, 717});
  EXPECT_EQ(clicks[0].clicks, 1);
  // Row 2 hangs below the window there: hidden, so not there to tap.
  Tap({375, 517});
  EXPECT_EQ(clicks[2].clicks, 0);
  // A press that wanders past the threshold is a drag, even when it comes back.
  drag({600, 640, 600});
  EXPECT_EQ(clicks[1].clicks, 0);
  EXPECT_EQ(scroll->Offset(), 0.0f);
  // A press that moves less is still a tap.
  drag({600, 608});
  // The drag threshold therefore lies somewhere from 8 to below 40 pixels: a move of 8 still
  // clicks, one of 40 does not.
  EXPECT_EQ(clicks[1].clicks, 1);
  EXPECT_EQ(scroll->Offset(), 0.0f);

  drag({600, 700, 800, 850});
  // The content follows the finger upwards by the full 850 - 600 = 250; the part of the move spent
  // on passing the threshold is not lost.
  EXPECT_EQ(scroll->Offset(), 250.0f);
  Tap({375, 717});  // 300 units down the list
  EXPECT_EQ(clicks[3].clicks, 1);
  drag({600, 900, 1200});
  // The finger moved 600, but the offset stops at its maximum; the drag back below stops at 0 in
  // the same way.
  EXPECT_EQ(scroll->Offset(), 400.0f);  // the last row at the window's bottom
  drag({700, 400, 100});
  EXPECT_EQ(scroll->Offset(), 0.0f);

  // The wheel scrolls the list under the mouse, and does not zoom then.
  Input::FeedPointerMove(0, {375, 667});
  Input::FeedZoom(-2.0f);
  engine.Step();
  EXPECT_EQ(scroll->Offset(), 2.0f * ScrollRect::kWheelStep);
  // The list uses up the wheel movement, so whatever reads the zoom afterwards sees none. With the
  // pointer at y 200, outside the window, the movement passes on untouched and the list stays.
  EXPECT_EQ(Input::ZoomDelta(), 0.0f);
  Input::FeedPointerMove(0, {375, 200});
  Input::FeedZoom(1.0f);
  engine.Step();
  EXPECT_EQ(scroll->Offset(), 2.0f * ScrollRect::kWheelStep);
  EXPECT_EQ(Input::ZoomDelta(), 1.0f);

  // Scrolls only as far as needed. Row 5 covers 500 to 600 down the list, so its lower edge meets
  // the window's at 600 - 200 = 400; row 1 starts at 100 and lies above the view then, so its top
  // edge sets the offset to 100.
  scroll->ScrollIntoView(*content->GetTransform().Find("row5")->GetGameObject().GetComponent<RectTransform>());
  EXPECT_EQ(scroll->Offset(), 400.0f);
  scroll->ScrollIntoView(*content->GetTransform().Find("row1")->GetGameObject().GetComponent<RectTransform>());
  EXPECT_EQ(scroll->Offset(), 100.0f);
}

TEST_F(UiTest, FadesOnAnObjectThatWasNeverActiveEndWithIt) {
  // A window built inactive and thrown away unopened gets no OnDestroy; its
  // fades and moves must still die with it instead of writing to freed memory.
  struct Case {
    const char* name;
    bool immediate;
  };
  for (Case c : {Case{"DestroyImmediate", true}, Case{"Destroy", false}}) {
    SCOPED_TRACE(c.name);
    GameObject* win = MakeUi("win", nullptr, Stretch());
    // Deactivated before any component is added, so none of them ever becomes active.
    win->SetActive(false);
    auto* group = win->AddComponent<CanvasGroup>();
    Image* image = MakeImage("img", &win->GetTransform(), Stretch());
    group->DoFade(0.0f, 1.0f);
    image->DoFade(0.0f, 1.0f);
    tweens.LocalMove(win->GetTransform(), {10, 0, 0}, 1.0f);
    engine.Step();
    if (c.immediate)
      engine.GetScene().DestroyImmediate(*win);
    else
      engine.GetScene().Destroy(*win);
    for (int i = 0; i < 5; ++i) engine.Step();
    // Covers the two fades and the move alike: any tween still counted here would have a target
    // that no longer exists.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
  }
}

}  // namespace
}  // namespace reaper

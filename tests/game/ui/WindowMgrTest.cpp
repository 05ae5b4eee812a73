/*
 * Tests how windows are created, opened, animated, stacked and closed, using small windows that
 * log every override point they pass. The fixture builds a temporary asset folder, registers the
 * window components and starts an engine with tweens and UI events; a test then opens and closes
 * windows through WindowMgr and advances time with Run. Order is checked by comparing the shared
 * call log, and state by looking at the objects and at the manager's own lists. Windows are
 * created from assets by type name, so an asset's name, the class name and the registration have
 * to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/run/Input.h"
#include "engine/run/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/Singleton.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/MainWindow.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowComponents.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper::uitest {
namespace {

using Calls = std::vector<std::string>;
// Windows are built from assets, so a test cannot hand them its log. They find it through this
// pointer, which is null outside a running test.
Calls* g_calls = nullptr;

// Records every override point it passes, as "Name:Point".
template <class T>
class Recording : public BaseWindowWrapper<T> {
 public:
  // Except for OnClose, the overrides here only write to the log and do not call the base version.
  void InitCtrl() override { Note("InitCtrl"); }
  void DestroyUI() override { Note("DestroyUI"); }
  void OnPreOpen() override {
    Note("OnPreOpen");
    // Remembers whether the object was already active at this moment, which cannot be seen any
    // more once the opening has gone on.
    activeAtPreOpen = this->GetGameObject().ActiveSelf();
  }
  void OnOpen() override { Note("OnOpen"); }
  void OnPreClose() override { Note("OnPreClose"); }
  void OnClose() override {
    Note("OnClose");
    BaseWindow::OnClose();
  }
  void InitMsg() override { Note("InitMsg"); }
  void ClearMsg() override { Note("ClearMsg"); }

  // Starts as true so that finding false proves OnPreOpen ran while the object was still inactive.
  bool activeAtPreOpen = true;

 private:
  void Note(const char* point) {
    // The type name comes from the component, so one template serves all the windows and gives
    // entries such as "PlainWindow:OnOpen". Without a log the call does nothing.
    if (g_calls) g_calls->push_back(std::string(this->TypeName()) + ":" + point);
  }
};

// Passes the class to its own base as the template argument, so every window type has an
// Instance() that returns its own type.
#define TEST_WINDOW(Name)                     \
  class Name final : public Recording<Name> { \
    REAPER_COMPONENT(Name)                    \
  };
// The names are looked up as strings in assets and in the manager. Renaming a class here means
// renaming its asset and the type written in it as well.
TEST_WINDOW(PlainWindow)
TEST_WINDOW(ScaleAlphaWindow)
TEST_WINDOW(SlideWindow)
TEST_WINDOW(GroupOneA)
TEST_WINDOW(GroupOneB)
TEST_WINDOW(GroupTwo)
TEST_WINDOW(MaskWindowA)
TEST_WINDOW(MaskWindowB)
TEST_WINDOW(MaskWindowC)
TEST_WINDOW(EmptyCloseWindow)
TEST_WINDOW(GuideWindow)
TEST_WINDOW(CustomWindow)
TEST_WINDOW(NoScriptWindow)
TEST_WINDOW(MissingWindow)
TEST_WINDOW(ScaleWindow)
TEST_WINDOW(AlphaWindow)
TEST_WINDOW(PopWindow)
#undef TEST_WINDOW

// Closes itself as soon as it has opened, while `closeOnOpen` is set.
class SelfClosingWindow final : public Recording<SelfClosingWindow> {
  REAPER_COMPONENT(SelfClosingWindow)
  void OnOpen() override {
    // The entry is written before closing, so the log shows OnOpen ahead of the ClearMsg and
    // OnPreClose that the close adds.
    Recording::OnOpen();
    if (closeOnOpen) WindowMgr::Instance().CloseWindow<SelfClosingWindow>();
  }
  // A test clears this to let a later opening of the same instance stay open.
  bool closeOnOpen = true;
};

// A window asset named after `name`, with these WindowInfo settings, written beside the others.
void WriteWindowAsset(const std::filesystem::path& uiDir, const std::string& name, const nlohmann::json& info) {
  // Anchors from 0 to 1 with no size difference stretch the rectangle over its whole parent. The
  // window and its Root child both use it.
  nlohmann::json rect = {
      {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
  // Works on a copy, since the component also needs its type and the caller's settings are const.
  nlohmann::json settings = info;
  settings["type"] = "WindowInfo";
  // The last component is only a type name, equal to the window's own. That is the script the
  // manager expects on the object.
  nlohmann::json asset = {{"name", name},
                          {"layer", "UI"},
                          {"components", {rect, settings, {{"type", name}}}},
                          {"children", {{{"name", "Root"}, {"layer", "UI"}, {"components", {rect}}}}}};
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // is complete before anything loads it.
  std::ofstream(uiDir / ("Win_" + name + ".json")) << asset.dump(1);
}

void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  // Existing files are overwritten, so when two trees are copied to one place the later copy wins.
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

class WindowMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shipped root, backdrop and mask, with the test windows beside them.
    CopyTree(std::filesystem::path(REAPER_ASSETS_DIR) / "ui", assets / "ui");
    // Copied second, so a test asset replaces a shipped one of the same name.
    CopyTree(std::filesystem::path(REAPER_TEST_ASSETS_DIR) / "ui", assets / "ui");
    // Type 2 animates the scale alone and type 3 the alpha alone. Both windows take 0.3 seconds
    // each way, so a run of 0.15 seconds lands in the middle.
    WriteWindowAsset(assets / "ui", "ScaleWindow", {{"openAnimType", 2}, {"closeAnimType", 2}, {"animTime", 0.3}});
    WriteWindowAsset(assets / "ui", "AlphaWindow", {{"openAnimType", 3}, {"closeAnimType", 3}, {"animTime", 0.3}});
    // Opens by a pop of 0.2 seconds from a scale of 0.8 and closes by a fade of 0.1 seconds.
    // Different lengths let a test tell which duration the closing uses.
    WriteWindowAsset(assets / "ui", "PopWindow",
                     {{"openAnimType", 4},
                      {"closeAnimType", 3},
                      {"animTime", 0.2},
                      {"openEase", "OutBack"},
                      {"openScaleFrom", 0.8},
                      {"closeAnimTime", 0.1}});
    Resources::SetRoot(assets.Path());
    RegisterWindowComponents();
    // Types have to be registered before an asset that names them is loaded. MissingWindow is left
    // out on purpose, since it stands for a window that cannot be loaded.
    ComponentRegistry::Register<PlainWindow>();
    ComponentRegistry::Register<ScaleAlphaWindow>();
    ComponentRegistry::Register<SlideWindow>();
    ComponentRegistry::Register<GroupOneA>();
    ComponentRegistry::Register<GroupOneB>();
    ComponentRegistry::Register<GroupTwo>();
    ComponentRegistry::Register<MaskWindowA>();
    ComponentRegistry::Register<MaskWindowB>();
    ComponentRegistry::Register<MaskWindowC>();
    ComponentRegistry::Register<EmptyCloseWindow>();
    ComponentRegistry::Register<GuideWindow>();
    ComponentRegistry::Register<CustomWindow>();
    ComponentRegistry::Register<NoScriptWindow>();
    ComponentRegistry::Register<SelfClosingWindow>();
    ComponentRegistry::Register<ScaleWindow>();
    ComponentRegistry::Register<AlphaWindow>();
    ComponentRegistry::Register<PopWindow>();
    // The log is attached last, so it starts empty for each test.
    g_calls = &calls;
  }
  void TearDown() override {
    // Detached first, because windows can still be destroyed after this point and would write to
    // the log. The calls vector is the last member declared and so the first destroyed, before the
    // engine.
    g_calls = nullptr;
    // The time scale is shared by all tests, and some set it to zero. Left that way, it would
    // reach the next test.
    Time::SetTimeScale(1.0f);
    SingletonRegistry::DestroyAllForTests();
  }

  WindowMgr& Mgr() { return WindowMgr::Instance(); }
  void Run(float seconds) { engine.RunFor(seconds); }
  // Returns a copy of the manager's list of open windows, in the order they were opened, so tests
  // compare a snapshot.
  std::vector<std::string> Open() const { return WindowMgr::Instance().openList; }

  // The order of these members matters. The tween manager and the event system are given the
  // engine's address, so the engine is declared before them and outlives them; the asset folder
  // outlives them all.
  test::TempDir assets;
  Engine engine;
  TweenManager tweens{&engine};
  UiEventSystem events{&engine};
  Calls calls;
};

TEST_F(WindowMgrTest, OverridePointsRunInTheirOrder) {
  // Asking for the instance is enough to create the window. It is built hidden under the canvas of
  // its layer, with only InitCtrl called.
  PlainWindow* w = PlainWindow::Instance();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(calls, (Calls{"PlainWindow:InitCtrl"}));
  EXPECT_EQ(w->GetGameObject().Name(), "Win_PlainWindow");
  EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  ASSERT_NE(UIRootTwoD::Instance(), nullptr);
  EXPECT_EQ(w->GetTransform().Parent(), &UIRootTwoD::Instance()->normalCanvas->GetTransform());
  EXPECT_NE(w->GetCanvasGroup(), nullptr);  // added: the asset has none

  calls.clear();
  Mgr().OpenWindow<PlainWindow>();
  // This window has no animation, so OnOpen follows in the same call without a frame being run.
  EXPECT_EQ(calls, (Calls{"PlainWindow:OnPreOpen", "PlainWindow:InitMsg", "PlainWindow:OnOpen"}));
  EXPECT_FALSE(w->activeAtPreOpen);  // content is filled before the window shows
  EXPECT_TRUE(w->GetGameObject().ActiveSelf());
  EXPECT_EQ(Open(), (std::vector<std::string>{"PlainWindow"}));

  calls.clear();
  Mgr().OpenWindow<PlainWindow>();  // already open: nothing again
  EXPECT_TRUE(calls.empty());

  Mgr().CloseWindow<PlainWindow>();
  // Messages are cleared before OnPreClose, so the window has stopped listening by the time it
  // begins to close.
  EXPECT_EQ(calls, (Calls{"PlainWindow:ClearMsg", "PlainWindow:OnPreClose", "PlainWindow:OnClose"}));
  EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Open().empty());
  calls.clear();
  // A second close finds nothing open and calls no override point.
  Mgr().CloseWindow<PlainWindow>();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(PlainWindow::Instance(), w);  // kept for the life of the game
}

TEST_F(WindowMgrTest, ReopeningAnOpenWindowDoesNotBringItForward) {
  Mgr().OpenWindow<PlainWindow>();
  Mgr().OpenWindow<GroupTwo>();
  Transform& plain = PlainWindow::Instance()->GetTransform();
  Transform& other = GroupTwo::Instance()->GetTransform();
  ASSERT_EQ(plain.Parent(), other.Parent());
  // Siblings are drawn in index order, so a higher index means nearer the front.
  EXPECT_LT(plain.GetSiblingIndex(), other.GetSiblingIndex());
  Mgr().OpenWindow<PlainWindow>();
  // The manager leaves an open window alone, its place among its siblings included. It has to be
  // closed first to come forward.
  EXPECT_LT(plain.GetSiblingIndex(), other.GetSiblingIndex());
  Mgr().CloseWindow<PlainWindow>();
  Mgr().OpenWindow<PlainWindow>();  // a fresh opening goes on top of its layer
  EXPECT_GT(plain.GetSiblingIndex(), other.GetSiblingIndex());
}

TEST_F(WindowMgrTest, WindowInfoReadsNumbersOrNamesAndRejectsTheRest) {
  test::LogCapture log;
  GameObject* go = GameObject::Create("w");
  auto* info = go->AddComponent<WindowInfo>();
  info->Read(nlohmann::json::parse(R"({"windowType": 2, "openAnimType": "ScaleAndAlpha", "closeAnimType": 9,
      "animTime": -1, "closeOnEmpty": true, "mask": true, "defaultPos": [1, 2, 3], "openPos": [4, 5],
      "group": 3})"));
  // Good and bad values were mixed in one object, and each is judged by itself. The good ones are
  // taken, while closeAnimType 9 falls back to None, animTime -1 leaves 0.3, and openPos, with two
  // numbers where three are needed, leaves zero.
  EXPECT_EQ(info->windowType, WindowType::Tips);
  EXPECT_EQ(info->openAnimType, OpenAnimType::ScaleAndAlpha);
  EXPECT_EQ(info->closeAnimType, OpenAnimType::None);
  EXPECT_FLOAT_EQ(info->animTime, 0.3f);
  EXPECT_TRUE(info->closeOnEmpty);
  EXPECT_TRUE(info->mask);
  EXPECT_EQ(info->defaultPos, (Vec3{1, 2, 3}));
  EXPECT_EQ(info->openPos, Vec3::Zero());
  EXPECT_EQ(info->group, 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "closeAnimType 9 is not a known value"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "animTime -1 is not a duration"));

  // The pop's settings: a bad one keeps its default and says so.
  info->Read(nlohmann::json::parse(R"({"openEase": "Wobbly", "openScaleFrom": 2, "closeAnimTime": "x"})"));
  EXPECT_EQ(info->openEase, Easing::kDefault);
  EXPECT_EQ(info->openScaleFrom, 0.0f);
  // Without a valid closing time of its own the window closes in animTime, so the bad "x" here
  // leaves both at the same value.
  EXPECT_FLOAT_EQ(info->CloseAnimTime(), info->animTime);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "openEase \"Wobbly\" is not an ease")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "openScaleFrom 2 is not from 0 to 1")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "closeAnimTime \"x\" is not a duration")) << log.Dump();
  info->Read(nlohmann::json::parse(R"({"openEase": "OutBack", "openScaleFrom": 0.8, "closeAnimTime": 0.1})"));
  EXPECT_EQ(info->openEase, Ease::OutBack);
  EXPECT_FLOAT_EQ(info->openScaleFrom, 0.8f);
  // A valid closing time takes precedence over animTime, which is still 0.3 from before.
  EXPECT_FLOAT_EQ(info->CloseAnimTime(), 0.1f);
}

TEST_F(WindowMgrTest, ClosingANeverOpenedWindowCreatesItHidden) {
  Mgr().CloseWindow<GroupTwo>();
  // Closing looks the window up through the same path that creates it, so it gets built. It was
  // never open, so no closing point is called.
  EXPECT_EQ(calls, (Calls{"GroupTwo:InitCtrl"}));
  BaseWindow* w = Mgr().GetWindow("GroupTwo");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Open().empty());
}

TEST_F(WindowMgrTest, ScaleAndAlphaOpensOnUnscaledTimeAndCallsOnOpenWhenTheScaleEnds) {
  Time::SetTimeScale(0.0f);  // a paused game still animates its windows
  Mgr().OpenWindow<ScaleAlphaWindow>();
  ScaleAlphaWindow* w = ScaleAlphaWindow::Instance();
  // The start values are set by the open call itself, before any frame runs. Otherwise the window
  // could flash at full size for a frame.
  EXPECT_EQ(w->GetTransform().LocalScale(), Vec3::Zero());
  EXPECT_EQ(w->GetCanvasGroup()->Alpha(), 0.0f);
  Run(0.15f);
  // Halfway through, the scale only has to be under way. The wide limits keep the check
  // independent of the easing curve.
  EXPECT_GT(w->GetTransform().LocalScale().x, 0.1f);
  EXPECT_LT(w->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ScaleAlphaWindow:OnOpen"), 0);
  // The second half completes the 0.3 seconds, and OnOpen must come with the end of the scale, not
  // before it.
  Run(0.15f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ScaleAlphaWindow:OnOpen"), 1);
  EXPECT_EQ(w->GetTransform().LocalScale(), Vec3::One());
  EXPECT_FLOAT_EQ(w->GetCanvasGroup()->Alpha(), 1.0f);
  EXPECT_FALSE(w->tweener.IsActive());

  calls.clear();
  Mgr().CloseWindow<ScaleAlphaWindow>();
  // The first two closing points run at once, while OnClose has to wait for the animation.
  EXPECT_EQ(calls, (Calls{"ScaleAlphaWindow:ClearMsg", "ScaleAlphaWindow:OnPreClose"}));
  EXPECT_TRUE(w->GetGameObject().ActiveSelf());  // still visible while it shrinks
  Run(0.3f);
  EXPECT_EQ(calls.back(), "ScaleAlphaWindow:OnClose");
  EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  // The scale stays at zero after closing, which is also where the next opening starts.
  EXPECT_EQ(w->GetTransform().LocalScale(), Vec3::Zero());
}

// The windows' pop: grown from 0.8 past full size and back, solid before it
// settles; closed by a fade alone, in its own shorter time.
TEST_F(WindowMgrTest, APopOpensFromItsStartScaleOvershootsAndSettlesAndAFadeClosesIt) {
  Mgr().OpenWindow<PopWindow>();
  PopWindow* w = PopWindow::Instance();
  Transform& t = w->GetTransform();
  // The pop starts at the scale given in its asset and not at zero, but fully transparent.
  EXPECT_FLOAT_EQ(t.LocalScale().x, 0.8f);
  EXPECT_EQ(w->GetCanvasGroup()->Alpha(), 0.0f);
  float largest = 0.0f;
  for (int frame = 0; frame < 11; ++frame) {  // 0.18 s of the 0.2
    Run(1.0f / 60.0f);
    // The largest value over the frames is kept, because the overshoot is a brief peak and a
    // single sample could miss it.
    largest = std::max(largest, t.LocalScale().x);
  }
  EXPECT_GT(largest, 1.01f) << "the pop overshoots";
  EXPECT_FLOAT_EQ(w->GetCanvasGroup()->Alpha(), 1.0f) << "faded in before the scale settles";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PopWindow:OnOpen"), 0);
  // Together with the eleven frames this makes about 0.23 seconds, past the 0.2 of the pop, so it
  // has settled and OnOpen has been called once.
  Run(0.05f);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PopWindow:OnOpen"), 1);
  EXPECT_EQ(t.LocalScale(), Vec3::One());

  Mgr().CloseWindow<PopWindow>();
  Run(0.05f);
  EXPECT_GT(w->GetCanvasGroup()->Alpha(), 0.0f);
  EXPECT_LT(w->GetCanvasGroup()->Alpha(), 1.0f);
  EXPECT_EQ(t.LocalScale(), Vec3::One()) << "a fade, not a shrink";
  // In all 0.12 seconds have passed since the close: enough for the closing time of 0.1, but not
  // for the opening time of 0.2. The window being gone shows that the shorter one was used.
  Run(0.07f);
  EXPECT_EQ(calls.back(), "PopWindow:OnClose");
  EXPECT_FALSE(w->GetGameObject().ActiveSelf());
}

// Scale alone leaves the alpha at 1 and Alpha alone leaves the scale at 1;
// both play on unscaled time and call OnOpen / OnClose when they end.
TEST_F(WindowMgrTest, ScaleOnlyAndAlphaOnlyAnimations) {
  // Holds what differs between the two windows. The instances have unrelated static types, so each
  // lambda converts its own to BaseWindow; having no captures, it fits a plain function pointer.
  struct Case {
    const char* name;
    BaseWindow* (*window)();
    bool scales;  // else it fades
  };
  const Case cases[] = {
      {"ScaleWindow", [] { return static_cast<BaseWindow*>(ScaleWindow::Instance()); }, true},
      {"AlphaWindow", [] { return static_cast<BaseWindow*>(AlphaWindow::Instance()); }, false},
  };
  Time::SetTimeScale(0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BaseWindow* w = c.window();
    ASSERT_NE(w, nullptr);
    const std::string onOpen = std::string(c.name) + ":OnOpen";
    const std::string onClose = std::string(c.name) + ":OnClose";
    // One reads the property that should animate and the other the property that should stay put,
    // so the same checks serve both windows with the roles swapped.
    auto moving = [&] { return c.scales ? w->GetTransform().LocalScale().x : w->GetCanvasGroup()->Alpha(); };
    auto still = [&] { return c.scales ? w->GetCanvasGroup()->Alpha() : w->GetTransform().LocalScale().x; };

    // Opened and closed by name here, the form of the call that needs no type known at compile
    // time.
    Mgr().OpenWindow(c.name);
    EXPECT_EQ(moving(), 0.0f);
    EXPECT_EQ(still(), 1.0f);
    Run(0.15f);
    EXPECT_GT(moving(), 0.1f);
    EXPECT_LT(moving(), 1.0f);
    // The log is not cleared between the cases. The entry carries the window's name, so the first
    // window's calls do not disturb the count of the second.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), onOpen), 0);
    // Brings the total to 0.35 seconds, a little past the 0.3 of the animation, so rounding of
    // frame times cannot leave it unfinished.
    Run(0.2f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), onOpen), 1);
    EXPECT_FLOAT_EQ(moving(), 1.0f);
    EXPECT_FALSE(w->tweener.IsActive());

    Mgr().CloseWindow(c.name);
    Run(0.15f);
    EXPECT_GT(moving(), 0.0f);
    EXPECT_LT(moving(), 1.0f);
    // The other property has to stay at 1 while closing too, not only while opening.
    EXPECT_EQ(still(), 1.0f);
    EXPECT_TRUE(w->GetGameObject().ActiveSelf());
    Run(0.2f);
    EXPECT_EQ(calls.back(), onClose);
    EXPECT_EQ(moving(), 0.0f);
    EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  }
}

TEST_F(WindowMgrTest, CloseDuringOpeningAndOpenDuringClosing) {
  Mgr().OpenWindow<ScaleAlphaWindow>();
  ScaleAlphaWindow* w = ScaleAlphaWindow::Instance();
  // Part of the way into the opening, so scale and alpha are both still moving when the close
  // arrives.
  Run(0.1f);
  Mgr().CloseWindow<ScaleAlphaWindow>();
  // Only the closing scale and fade run: the opening fade went with its scale tween.
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  Run(0.5f);
  // The interrupted opening never reaches OnOpen; the closing completes.
  EXPECT_EQ(calls, (Calls{"ScaleAlphaWindow:InitCtrl", "ScaleAlphaWindow:OnPreOpen", "ScaleAlphaWindow:InitMsg",
                          "ScaleAlphaWindow:ClearMsg", "ScaleAlphaWindow:OnPreClose", "ScaleAlphaWindow:OnClose"}));
  EXPECT_FALSE(w->GetGameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(w->GetCanvasGroup()->Alpha(), 0.0f);  // the opening fade stopped with its scale tween

  Mgr().OpenWindow<ScaleAlphaWindow>();
  // Long enough for the opening to finish, so the cleared log begins with the close.
  Run(0.4f);
  calls.clear();
  Mgr().CloseWindow<ScaleAlphaWindow>();
  Run(0.1f);
  // The window is still visible but no longer counts as open, so this is a real opening and runs
  // OnPreOpen again.
  Mgr().OpenWindow<ScaleAlphaWindow>();
  Run(0.5f);
  // The interrupted closing never reaches OnClose: the window just opens again.
  EXPECT_EQ(calls, (Calls{"ScaleAlphaWindow:ClearMsg", "ScaleAlphaWindow:OnPreClose", "ScaleAlphaWindow:OnPreOpen",
                          "ScaleAlphaWindow:InitMsg", "ScaleAlphaWindow:OnOpen"}));
  // If the interrupted close had kept its tween, its end would have hidden the window by now.
  EXPECT_TRUE(w->GetGameObject().ActiveSelf());
  EXPECT_EQ(w->GetTransform().LocalScale(), Vec3::One());
  EXPECT_FLOAT_EQ(w->GetCanvasGroup()->Alpha(), 1.0f);
  EXPECT_EQ(Open(), (std::vector<std::string>{"ScaleAlphaWindow"}));
}

TEST_F(WindowMgrTest, AWindowClosingItselfInOnOpenCanBeReopened) {
  Mgr().OpenWindow<SelfClosingWindow>();
  SelfClosingWindow* w = SelfClosingWindow::Instance();
  // The close starts inside the OnOpen that the ending open animation calls. The tween kept by the
  // window must then be the new one, and the end of the old animation must not clear it.
  Run(0.2f);  // opened, and at once closing again
  EXPECT_EQ(calls.back(), "SelfClosingWindow:OnPreClose");
  EXPECT_TRUE(w->tweener.IsActive());  // the close tween is the kept one
  w->closeOnOpen = false;
  Mgr().OpenWindow<SelfClosingWindow>();  // kills that close tween
  Run(0.5f);
  // A close tween that had slipped out of the window's hands could not be killed by the reopening
  // and would end here, hiding an open window.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SelfClosingWindow:OnClose"), 0);
  EXPECT_TRUE(w->GetGameObject().ActiveSelf());
  EXPECT_TRUE(w->HasOpen());
  EXPECT_EQ(w->GetTransform().LocalScale(), Vec3::One());
}

TEST_F(WindowMgrTest, PositionAnimationSlidesBetweenItsTwoPlaces) {
  Mgr().OpenWindow<SlideWindow>();
  SlideWindow* w = SlideWindow::Instance();
  // The window is put at its starting place by the open call, well below its final position.
  EXPECT_EQ(w->GetTransform().LocalPosition(), (Vec3{0, -1000, 0}));
  Run(0.2f);
  Canvas::UpdateAllLayouts();  // the layout takes the slide over instead of snapping it back
  EXPECT_EQ(w->GetTransform().LocalPosition(), (Vec3{0, 50, 0}));
  EXPECT_EQ(calls.back(), "SlideWindow:OnOpen");
  Mgr().CloseWindow<SlideWindow>();
  Run(0.1f);
  // Halfway through the close it is on its way down from 50 to -1000; moving evenly it would be
  // near -475.
  EXPECT_LT(w->GetTransform().LocalPosition().y, 0.0f);
  Run(0.1f);
  // It ends exactly where the opening began, ready to slide in again.
  EXPECT_EQ(w->GetTransform().LocalPosition(), (Vec3{0, -1000, 0}));
  EXPECT_EQ(calls.back(), "SlideWindow:OnClose");
}

TEST_F(WindowMgrTest, OpeningAGroupWindowClosesTheOthersOfItsGroup) {
  Mgr().OpenWindow<GroupOneB>();
  Mgr().OpenWindow<PlainWindow>();
  Mgr().OpenWindow<GroupTwo>();
  // The log now holds only what opening GroupOneA causes, both to itself and to the other windows.
  calls.clear();
  Mgr().OpenWindow<GroupOneA>();
  // GroupOneB closes through its own CloseWindow, with its close animation.
  EXPECT_EQ(calls, (Calls{"GroupOneA:InitCtrl", "GroupOneB:ClearMsg", "GroupOneB:OnPreClose", "GroupOneA:OnPreOpen",
                          "GroupOneA:InitMsg", "GroupOneA:OnOpen"}));
  // GroupOneB has left the open list although its animation is still playing. The list changes
  // when a close begins, not when OnClose arrives.
  EXPECT_EQ(Open(), (std::vector<std::string>{"PlainWindow", "GroupTwo", "GroupOneA"}));
  Run(0.2f);
  EXPECT_EQ(calls.back(), "GroupOneB:OnClose");

  calls.clear();
  Mgr().OpenWindow<GuideWindow>();  // group 0 closes nobody
  EXPECT_EQ(Open(), (std::vector<std::string>{"PlainWindow", "GroupTwo", "GroupOneA", "GuideWindow"}));

  Mgr().CloseGroupWindow(0);  // what a game-state switch does for the ungrouped windows
  // PlainWindow and GuideWindow are both in group 0 and are closed together; windows of other
  // groups stay in their order.
  EXPECT_EQ(Open(), (std::vector<std::string>{"GroupTwo", "GroupOneA"}));
}

TEST_F(WindowMgrTest, MasksSitBehindTheirWindowsAndAreReused) {
  Mgr().OpenWindow<MaskWindowA>();
  Mgr().OpenWindow<MaskWindowB>();
  MaskWindowA* a = MaskWindowA::Instance();
  MaskWindowB* b = MaskWindowB::Instance();
  ASSERT_NE(a->mask, nullptr);
  ASSERT_NE(b->mask, nullptr);
  // Two masked windows open at the same time need a mask each, since a mask can sit behind only
  // one window.
  EXPECT_NE(a->mask, b->mask);
  EXPECT_EQ(Mgr().maskItemViewList.size(), 2u);
  for (BaseWindow* w : {static_cast<BaseWindow*>(a), static_cast<BaseWindow*>(b)}) {
    GameObject* m = w->mask->ItemGO;
    EXPECT_EQ(m->Name(), "Mask");
    EXPECT_TRUE(m->ActiveSelf());
    EXPECT_EQ(w->mask->State, UIMaskState::Use);
    EXPECT_EQ(m->GetTransform().Parent(), &UIRootTwoD::Instance()->modalCanvas->GetTransform());
    // The mask is the sibling directly before its window: with the mask at index 3 the window is
    // at 4. It therefore covers what lies further back and not the window itself.
    EXPECT_EQ(m->GetTransform().GetSiblingIndex() + 1, w->GetTransform().GetSiblingIndex());
  }

  // Kept because closing clears the window's own pointer, and the returned mask still has to be
  // examined.
  MaskItemView* aMask = a->mask;
  Mgr().CloseWindow<MaskWindowA>();
  EXPECT_EQ(a->mask, nullptr);
  // A returned mask is hidden and marked free but stays in the manager's list, ready to be lent
  // again.
  EXPECT_EQ(aMask->State, UIMaskState::None);
  EXPECT_FALSE(aMask->ItemGO->ActiveSelf());

  Mgr().OpenWindow<MaskWindowC>();
  MaskWindowC* c = MaskWindowC::Instance();
  EXPECT_EQ(c->mask, aMask);
  // The free mask was taken, so the list has not grown. It also has to move to its new window,
  // which the next check covers.
  EXPECT_EQ(Mgr().maskItemViewList.size(), 2u);
  EXPECT_EQ(aMask->ItemGO->GetTransform().GetSiblingIndex() + 1, c->GetTransform().GetSiblingIndex());

  // A reopened window is drawn over the others of its layer, its mask just behind it.
  Mgr().OpenWindow<MaskWindowA>();
  Transform& modal = UIRootTwoD::Instance()->modalCanvas->GetTransform();
  // The window is last in its layer and its mask second to last, so the pair lies over the other
  // windows there.
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), modal.ChildCount() - 1);
  EXPECT_EQ(a->mask->ItemGO->GetTransform().GetSiblingIndex(), modal.ChildCount() - 2);
  // The first two masks are in use by MaskWindowB and MaskWindowC, so this opening had to create a
  // third.
  EXPECT_EQ(Mgr().maskItemViewList.size(), 3u);
}

// Clear forgets windows and masks, but a window that still holds a mask can
// close afterwards: its mask stays alive and is hidden, and it is not lent again.
TEST_F(WindowMgrTest, ClearLeavesMaskedWindowsAbleToClose) {
  Mgr().OpenWindow<MaskWindowA>();
  MaskWindowA* a = MaskWindowA::Instance();
  ASSERT_NE(a->mask, nullptr);
  // The object is remembered by itself, since the window drops its mask on closing.
  GameObject* maskObject = a->mask->ItemGO;
  Mgr().Clear();
  EXPECT_TRUE(Mgr().allList.empty());
  EXPECT_TRUE(Mgr().openList.empty());
  EXPECT_TRUE(Mgr().maskItemViewList.empty());

  // The window is closed directly, because the manager no longer lists it and would not find it by
  // name.
  a->DoClose(false);
  EXPECT_EQ(a->mask, nullptr);
  EXPECT_FALSE(maskObject->ActiveSelf());
  EXPECT_FALSE(a->GetGameObject().ActiveSelf());

  Mgr().OpenWindow<MaskWindowB>();
  ASSERT_NE(MaskWindowB::Instance()->mask, nullptr);
  // The old mask was dropped from the list by Clear, so it must not turn up behind another window.
  EXPECT_NE(MaskWindowB::Instance()->mask->ItemGO, maskObject);
}

TEST_F(WindowMgrTest, CloseOnEmptyGetsOneCatcherBehindItsContent) {
  EmptyCloseWindow* w = EmptyCloseWindow::Instance();
  ASSERT_NE(w->emptyClose, nullptr);
  Transform& t = w->GetTransform();
  // As the first child the catcher is drawn behind the rest, and content in front of it gets a tap
  // first.
  EXPECT_EQ(t.GetChild(0)->GetGameObject().Name(), "EmptyClose");
  EXPECT_EQ(t.ChildCount(), 2);
  EXPECT_EQ(w->emptyClose->Layer(), w->GetGameObject().Layer());
  EXPECT_EQ(w->GetTransform().Parent(), &UIRootTwoD::Instance()->tipCanvas->GetTransform());

  // The second round shows that reopening keeps the one catcher and does not add another, and that
  // it still works.
  for (int round = 0; round < 2; ++round) {
    Mgr().OpenWindow<EmptyCloseWindow>();
    EXPECT_EQ(t.ChildCount(), 2);
    // A tap on the content keeps the window open.
    Input::FeedPointerDown(0, {375, 667});
    // Press and release are fed in separate frames, so the event system sees a complete tap.
    engine.Step();
    Input::FeedPointerUp(0, {375, 667});
    engine.Step();
    EXPECT_TRUE(w->HasOpen());
    // A tap beside it closes it.
    Input::FeedPointerDown(0, {30, 30});
    engine.Step();
    Input::FeedPointerUp(0, {30, 30});
    engine.Step();
    // This window is closed as soon as the release has been handled, with no animation to wait
    // for.
    EXPECT_FALSE(w->HasOpen());
    EXPECT_FALSE(w->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Open().empty());
  }
}

TEST_F(WindowMgrTest, OpenCountLeavesTheTutorialWindowOut) {
  Mgr().OpenWindow<MainWindow>();
  Mgr().OpenWindow<GuideWindow>();
  // Two windows are open, but with true the guide window is not counted, which leaves 1.
  EXPECT_EQ(Mgr().GetOpenCount(true), 1);
  EXPECT_EQ(Mgr().GetOpenCount(false), 2);
  Mgr().OpenWindow<PlainWindow>();
  // Three are open now, and 2 are counted without the guide.
  EXPECT_EQ(Mgr().GetOpenCount(true), 2);
  Mgr().CloseWindow<GuideWindow>();
  EXPECT_EQ(Mgr().GetOpenCount(true), 2);
  // With the guide closed there is nothing to leave out, and both counts agree.
  EXPECT_EQ(Mgr().GetOpenCount(false), 2);
}

TEST_F(WindowMgrTest, MissingAssetsAreReportedOnce) {
  test::LogCapture log;
  Mgr().OpenWindow<MissingWindow>();
  Mgr().OpenWindow<MissingWindow>();
  Mgr().CloseWindow<MissingWindow>();
  // The failed load is remembered, so the missing asset is reported only for the first of the
  // three calls. The message that the window is null comes from each of them, the close included,
  // and so appears three times.
  EXPECT_EQ(log.Count("无法获得窗口MissingWindow资源！"), 1) << log.Dump();
  EXPECT_EQ(log.Count("Failed UIPrb_Local from ui/Win_MissingWindow"), 1);
  EXPECT_EQ(log.Count("open window fail window is null MissingWindow"), 3);
  EXPECT_EQ(MissingWindow::Instance(), nullptr);

  Mgr().OpenWindow<NoScriptWindow>();
  Mgr().OpenWindow<NoScriptWindow>();
  // This asset does load but carries no script of the expected type. It is reported once as well,
  // and no window comes of it.
  EXPECT_EQ(log.Count("预制上没有挂对应的脚本:NoScriptWindow"), 1);
  EXPECT_EQ(log.Count("open window fail window is null NoScriptWindow"), 2);
  // Destruction takes effect with the next frame, so one has to run before the scene is searched.
  engine.Step();
  EXPECT_EQ(engine.GetScene().Find("Win_NoScriptWindow"), nullptr);  // the useless object is gone
  EXPECT_TRUE(Open().empty());
}

TEST_F(WindowMgrTest, CustomAnimationRunsAtOnceAndSaysItIsMissing) {
  test::LogCapture log;
  Mgr().OpenWindow<CustomWindow>();
  // No time is run in this test: with no animation to play, both opening and closing have to
  // finish within their own calls.
  EXPECT_EQ(calls.back(), "CustomWindow:OnOpen");
  Mgr().CloseWindow<CustomWindow>();
  EXPECT_EQ(calls.back(), "CustomWindow:OnClose");
  // One entry for the opening and one for the closing.
  EXPECT_EQ(log.Count("未实现"), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "未实现"));
}

TEST_F(WindowMgrTest, SecondUiRootRemovesItself) {
  UIRootTwoD* first = UIRootTwoD::EnsureCreated();
  ASSERT_NE(first, nullptr);
  test::LogCapture log;
  // A second copy is made straight from the template, going past EnsureCreated, which is the way
  // to get two roots.
  GameObject* second = engine.GetScene().Instantiate(*Resources::LoadTemplate("ui/UIRoot"));
  ASSERT_NE(second, nullptr);
  // The duplicate is noted as information and not as an error, which is why the error count stays
  // at zero.
  EXPECT_TRUE(log.Contains(LogLevel::Info, " UIRoot2D Already Awaked !!! "));
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_EQ(UIRootTwoD::Instance(), first);
  // It is inactive at once, so it cannot draw or take input in the frame before it is removed.
  EXPECT_FALSE(second->ActiveInHierarchy());
  engine.Step();
  int roots = 0;
  // The comparison adds 0 or 1 for each root object, which counts those with this name.
  for (const auto& r : engine.GetScene().Roots()) roots += r->Name() == "UIRoot";
  EXPECT_EQ(roots, 1);
}

TEST_F(WindowMgrTest, DestroyedWindowsAreForgotten) {
  Mgr().OpenWindow<PlainWindow>();
  Mgr().OpenWindow<MaskWindowA>();
  // The windows and their masks are children of the root's canvases, so destroying the root takes
  // them along without a call to close them.
  engine.GetScene().Destroy(UIRootTwoD::Instance()->GetGameObject());
  engine.Step();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "PlainWindow:DestroyUI"), 1);
  EXPECT_TRUE(Open().empty());
  // The manager must drop a destroyed window from both its lists. An entry left in allList would
  // hand out a dead window at the next opening.
  EXPECT_EQ(Mgr().allList.count("PlainWindow"), 0u);
  EXPECT_EQ(UIRootTwoD::Instance(), nullptr);

  // Asking again builds a new root and a new window; the old mask is not lent out.
  calls.clear();
  Mgr().OpenWindow<PlainWindow>();
  Mgr().OpenWindow<MaskWindowA>();
  // InitCtrl runs once when a window is created, so seeing it first shows that this is a new
  // object and not the old one shown again.
  EXPECT_EQ(calls.front(), "PlainWindow:InitCtrl");
  ASSERT_NE(MaskWindowA::Instance()->mask, nullptr);
  EXPECT_NE(MaskWindowA::Instance()->mask->ItemGO, nullptr);
  // The old mask's object went with the old root. Being active in the hierarchy shows that the new
  // window has a mask that is alive and under the new root.
  EXPECT_TRUE(MaskWindowA::Instance()->mask->ItemGO->ActiveInHierarchy());
  EXPECT_EQ(Open(), (std::vector<std::string>{"PlainWindow", "MaskWindowA"}));
}

}  // namespace
}  // namespace reaper::uitest

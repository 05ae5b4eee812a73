#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/store/PrefStore.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/RefDataMgr.h"
#include "game/core/RefWorld.h"
#include "game/core/Singleton.h"
#include "game/model/GraveInfo.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/HouseInfo.h"
#include "game/model/HouseItemInfo.h"
#include "game/play/TapTargets.h"
#include "game/play/ViewWalker.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

struct ScreenSize {
  int width, height;
};
const ScreenSize kSizes[] = {{750, 1334}, {390, 844}, {844, 390}};

// The phone size for one block of the walk; the default comes back after.
class ScreenSizeScope {
 public:
  explicit ScreenSizeScope(ScreenSize s) { Screen::SetSize(s.width, s.height); }
  ~ScreenSizeScope() { Screen::SetSize(750, 1334); }
};

// A store past the tutorial with `houses` built and `graves` unlocked; the
// grave after them waits to be bought. Gold enough for anything, so every
// panel shows its buttons ready to tap.
void WriteStore(const std::filesystem::path& dir, int houses, int graves) {
  Resources::SetRoot(REAPER_ASSETS_DIR);
  (void)PrefStore::Current().Open(dir / "prefs.json");
  RefDataMgr::Instance().InitBasic();
  ASSERT_FALSE(RefWorld::cacheMap.Empty());
  const int world = RefWorld::cacheMap.begin()->Index;
  GuideMgr::Instance().SetCurGuideType(GuideType::FinishGuide);
  GuideMgr::Instance().SetIsGuide(false);
  for (int i = 0; i < houses; ++i) {
    HouseItemInfo house(world, i);
    house.SetUnlockLeft(0.0f);
    house.SetState(UnlockState::Unlock);
  }
  for (int i = 0; i < graves; ++i) GraveItemInfo(world, i).SetUnlockState(UnlockState::Unlock);
  if (graves < GraveInfo::MAX_GRAVE) GraveItemInfo(world, graves).SetUnlockState(UnlockState::WaitLock);
  CurrencyMgr::Instance().SetGold(1e30);
  ASSERT_TRUE(PrefStore::Current().Flush());
  SingletonRegistry::DestroyAllForTests();
  PrefStore::Current().OpenInMemory();
}

std::string GraveName(int index) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "grave_%02d", index + 1);
  return buf;
}

// A person's fingers on the game: every gesture goes through the engine's
// input, one frame at a time, and the view is left to settle after it.
class Player {
 public:
  explicit Player(test::GameHarness& game) : game_(game) {}

  Scene& GetScene() { return game_.GetEngine().GetScene(); }
  void Play(Gesture g) {
    while (!g.Done()) {
      g.FeedNext();
      game_.Step();
    }
    game_.RunSeconds(0.6);
  }
  // Drags and pinches until `pattern` is a target a tap reaches; the
  // gestures made are added to `log`, and those after which the place
  // showed where it did before, in a view as wide, are counted in `wasted`.
  std::optional<TapTarget> WalkTo(const TargetPattern& pattern, std::string& log) {
    ViewWalker walker;
    std::optional<Vec2> before;
    for (;;) {
      if (auto t = TapTargets::Find(GetScene(), pattern)) return t;
      const auto world = TapTargets::WorldPoint(GetScene(), pattern);
      if (!world) {
        log += "nothing in the world matches\n";
        return std::nullopt;
      }
      std::string how;
      auto gesture = walker.Next(GetScene(), world->second, how);
      if (!gesture) {
        log += "no gesture left\n";
        return std::nullopt;
      }
      log += how + "\n";
      const float fov = FieldOfView();
      if (const Camera* camera = Camera::Main(); camera && !before) {
        const Vec3 at = camera->WorldToScreenPoint(world->second);
        before = Vec2{at.x, at.y};
      }
      Play(std::move(*gesture));
      if (const Camera* camera = Camera::Main()) {
        const Vec3 at = camera->WorldToScreenPoint(world->second);
        const Vec2 now{at.x, at.y};
        if (before && (now - *before).Magnitude() < 2.0f && FieldOfView() <= fov + 0.5f) ++wasted;
        before = now;
        char buf[96];
        std::snprintf(buf, sizeof buf, "  then %s shows at (%.0f, %.0f), field of view %.0f\n", world->first.c_str(),
                      static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(FieldOfView()));
        log += buf;
      }
    }
  }
  // Brings the tap target `opener` on screen, taps it, and makes sure the
  // panel's `button` then shows on screen too: when it opens out of view,
  // the view goes there (which closes the panel) and the target is tapped again.
  bool OpenOnScreen(const TargetPattern& opener, const TargetPattern& button, std::string& log) {
    for (int round = 0; round < 3; ++round) {
      const auto target = WalkTo(opener, log);
      if (!target) return false;
      Play(Gesture::TapAt(target->screen));
      if (TapTargets::Find(GetScene(), button)) return true;
      log += "the panel opened out of view\n";
      (void)WalkTo(button, log);
    }
    return false;
  }
  float FieldOfView() const { return Camera::Main() ? Camera::Main()->FieldOfView() : 0.0f; }
  int wasted = 0;

 private:
  test::GameHarness& game_;
};

std::string SizeText(ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

TEST(ViewReachTest, EveryGravesAddIsReachedByDragsAndPinches) {
  // The tightest view a player past the tutorial has: one house, so the
  // view's far edge is nearest; each grave in turn is the next to buy.
  for (const ScreenSize size : kSizes) {
    ScreenSizeScope scope(size);
    for (int grave = 0; grave < GraveInfo::MAX_GRAVE; ++grave) {
      SCOPED_TRACE(SizeText(size) + " " + GraveName(grave));
      test::TempDir dir;
      WriteStore(dir.Path(), 1, grave);
      test::GameHarness game(dir.Path());
      Player player(game);
      std::string log;
      const std::string name = GraveName(grave);
      EXPECT_TRUE(player.OpenOnScreen({name, "Add"}, {name, "btnUnlock"}, log)) << log;
      EXPECT_LE(player.wasted, 1) << log;
    }
  }
}

TEST(ViewReachTest, EveryHousesBuildPanelIsReachedByDragsAndPinches) {
  // House n's panel stands beyond the view's far edge as it is with n - 1
  // houses built. The fifth is the farthest from where the view starts: far
  // places move little on screen for a drag, which must not be taken for
  // the view's edge.
  for (const ScreenSize size : kSizes) {
    ScreenSizeScope scope(size);
    for (int built = 0; built < 5; ++built) {
      SCOPED_TRACE(SizeText(size) + " house " + std::to_string(built + 1));
      test::TempDir dir;
      WriteStore(dir.Path(), built, 1);
      test::GameHarness game(dir.Path());
      Player player(game);
      std::string log;
      EXPECT_TRUE(player.OpenOnScreen({"AddBuild"}, {"uiUnlockBuild", "btnUnlock"}, log)) << log;
      // Only trying finds the view's edge, once each way (the widest view,
      // each side); repeating what the edge stopped is no use.
      EXPECT_LE(player.wasted, 3) << log;
    }
  }
}

TEST(ViewReachTest, OnTheLatePresetEveryGraveAndOnANewSaveTheFirstPlacesAreReached) {
  for (const ScreenSize size : kSizes) {
    ScreenSizeScope scope(size);
    {
      // Every grave bought and every house built: each grave's button opens its panel.
      test::TempDir dir;
      test::GameHarness game(dir.Path(), "late");
      Player player(game);
      for (int grave = 0; grave < GraveInfo::MAX_GRAVE; ++grave) {
        SCOPED_TRACE(SizeText(size) + " late " + GraveName(grave));
        std::string log;
        const std::string name = GraveName(grave);
        EXPECT_TRUE(player.OpenOnScreen({name, "btnGrave"}, {name, "btnUpgrade"}, log)) << log;
      }
      // The finished world's gate, at the back fence's far end, opens its window.
      SCOPED_TRACE(SizeText(size) + " late world gate");
      std::string log;
      EXPECT_TRUE(player.OpenOnScreen({"WorldGate", "btnGate"}, {"Win_WorldGateWindow", "btnClose"}, log)) << log;
    }
    {
      // A new save: the tutorial holds the view on house 1's place, and grave 1 waits beside it.
      SCOPED_TRACE(SizeText(size) + " new save");
      test::TempDir dir;
      test::GameHarness game(dir.Path());
      Player player(game);
      std::string log;
      EXPECT_TRUE(player.WalkTo({"AddBuild"}, log)) << log;
      EXPECT_TRUE(player.WalkTo({"grave_01", "Add"}, log)) << log;
    }
  }
}

}  // namespace
}  // namespace reaper

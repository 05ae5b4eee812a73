/*
 * Exercises the object pool, the local asset loaders, the child and component helpers, the shared
 * routine runner and the rounding of time stamps. The pool tests share a fixture that writes small
 * JSON prefabs into a temporary directory and destroys the singletons afterwards, so each test
 * starts with empty counts and no cached template. An object goes from template file to clone,
 * waits by name after Recycle, and comes back out through Get. The runner test builds its own
 * engines, and the time test swaps in a manual clock and takes it out again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "engine/run/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "game/core/CoDelegator.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/TimeMgr.h"
#include "game/core/Util.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

// Members are built in declaration order, so the directory and the engine exist before the pool
// singleton is first asked for. The pool reference must not be used after TearDown, which destroys
// the singletons while the other members are still alive.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ofstream does not create folders and fails silently without them, so this has to come
    // before the files are written.
    std::filesystem::create_directories(assets / "Prefab/Fx");
    // Only Prefab/Ghost has a Model child; Prefab/Fx/Ghost has none. Tests look for that child to
    // tell which of the two files a clone came from. Each stream is a temporary, so its file is
    // closed by the end of its statement.
    std::ofstream(assets / "Prefab/Ghost.json") << R"({"name": "Ghost", "position": [0, 1, 0],
      "children": [{"name": "Model"}]})";
    std::ofstream(assets / "Prefab/Fx/Ghost.json") << R"({"name": "OtherGhost"})";
    Resources::SetRoot(assets.Path());
    ObjectPool::Instance().Init();
  }
  void TearDown() override {
    SingletonRegistry::DestroyAllForTests();
    // The root is shared by the whole process. Without this, later tests would still look for
    // assets in this fixture's directory.
    Resources::SetRoot(REAPER_ASSETS_DIR);
  }

  test::TempDir assets;
  Engine engine;
  ObjectPool& pool = ObjectPool::Instance();
};

TEST_F(ObjectPoolTest, FirstTakeLoadsTheTemplateAndNamesTheClone) {
  GameObject* parent = GameObject::Create("World");
  parent->GetTransform().SetPosition({10, 0, 0});
  // With false the placement is not reset: the template's local (0, 1, 0) under a parent at (10,
  // 0, 0) gives the world position (10, 1, 0) checked below.
  GameObject* g = pool.Get("Ghost", &parent->GetTransform(), false);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Name(), "Ghost(Clone)");
  EXPECT_TRUE(g->ActiveInHierarchy());
  EXPECT_EQ(g->GetTransform().Parent(), &parent->GetTransform());
  // The template's local placement applies under the parent.
  EXPECT_EQ(g->GetTransform().Position(), Vec3(10, 1, 0));
  EXPECT_NE(g->GetTransform().Find("Model"), nullptr);
}

TEST_F(ObjectPoolTest, RecycledObjectsComeBackOldestFirstUnderTheirName) {
  GameObject* first = pool.Get("Ghost", true);
  GameObject* second = pool.Get("Ghost", true);
  ASSERT_NE(first, second);
  // The order of these two calls decides the order of reuse: first is parked first and so is
  // handed out first.
  pool.Recycle(first, true);
  pool.Recycle(second, true);
  EXPECT_FALSE(first->ActiveSelf());
  // Waiting objects are counted under the clone's own name, with its (Clone) suffix, and not under
  // the template name that Get takes.
  EXPECT_EQ(pool.FreeCount("Ghost(Clone)"), 2u);
  GameObject* parent = GameObject::Create("Row");
  EXPECT_EQ(pool.Get("Ghost", &parent->GetTransform(), true), first);
  EXPECT_EQ(pool.Get("Ghost", &parent->GetTransform(), true), second);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(first->GetTransform().Parent(), &parent->GetTransform());
  // The reset goes to zero and not back to the template's local (0, 1, 0).
  EXPECT_EQ(first->GetTransform().LocalPosition(), Vec3::Zero());
  // Renamed objects wait under their new name.
  first->SetName("Renamed");
  pool.Recycle(first, false);
  EXPECT_EQ(pool.FreeCount("Renamed"), 1u);
  // Both clones have been taken again and the renamed one waits elsewhere, so nothing is left
  // under Ghost(Clone) and Get has to build a new object.
  EXPECT_NE(pool.Get("Ghost", true), first);
}

// The counters are globals because the instances are built from JSON inside the pool, where the
// test can't hand them anything. A test that uses them sets them to zero first.
int g_wakes = 0;
int g_enables = 0;

// Counts how often instances wake, to tell a prewarmed instance from a taken one.
class WakeCounter : public Component {
  REAPER_COMPONENT(WakeCounter)
  void Awake() override { ++g_wakes; }
  void OnEnable() override { ++g_enables; }
};

TEST_F(ObjectPoolTest, PrewarmedInstancesSleepUntilTakenAndServeTheFirstTakes) {
  // The prefab names its component by the text WakeCounter, so the type has to be registered
  // before the template is loaded.
  ComponentRegistry::Register<WakeCounter>();
  std::ofstream(assets / "Prefab/Fx/Pop.json") << R"({"name": "Pop", "components": [{"type": "WakeCounter"}]})";
  g_wakes = g_enables = 0;
  pool.Prewarm("Fx", "Pop", 3);
  EXPECT_EQ(pool.FreeCount("Pop(Clone)"), 3u);
  EXPECT_EQ(pool.MadeCount(), 3u);
  // Prewarmed clones are built inactive, and neither callback may run until a take activates them.
  // A component that starts work in Awake therefore stays idle in the pool.
  EXPECT_EQ(g_wakes, 0);
  EXPECT_EQ(g_enables, 0);

  GameObject* parent = GameObject::Create("Row");
  GameObject* taken[3];
  // The loop variable is a reference to the array slot, so each take is stored in taken and can be
  // recycled further down.
  for (GameObject*& t : taken) {
    t = pool.Get("Fx", "Pop", &parent->GetTransform(), true);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->ActiveInHierarchy());
    EXPECT_EQ(t->Name(), "Pop(Clone)");
  }
  EXPECT_EQ(pool.MadeCount(), 3u);  // the takes built nothing
  // Each of the three takes woke and enabled its own instance exactly once.
  EXPECT_EQ(g_wakes, 3);
  EXPECT_EQ(g_enables, 3);

  // Asking again tops up to the count given; instances out in play do not count.
  pool.Recycle(taken[0], true);
  // One instance is free after the recycle and two are asked for, so a single new one is built:
  // the free count goes from 1 to 2 and the made count from 3 to 4.
  pool.Prewarm("Fx", "Pop", 2);
  EXPECT_EQ(pool.FreeCount("Pop(Clone)"), 2u);
  EXPECT_EQ(pool.MadeCount(), 4u);

  // A missing template makes nothing and says so.
  test::LogCapture log;
  pool.Prewarm("Fx", "Missing", 2);
  EXPECT_EQ(pool.FreeCount("Missing(Clone)"), 0u);
  EXPECT_TRUE(log.Contains("Missing")) << log.Dump();
}

TEST_F(ObjectPoolTest, RecycleWithoutResetKeepsTheParent) {
  GameObject* parent = GameObject::Create("Row");
  GameObject* g = pool.Get("Ghost", &parent->GetTransform(), true);
  // With false the object is switched off but stays where it is, whereas true moves it under the
  // pool's own transform.
  pool.Recycle(g, false);
  EXPECT_EQ(g->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_FALSE(g->ActiveSelf());
}

// The folder is not part of the cache key, so of two templates with the same bare name the one
// loaded first serves both paths until the pool is destroyed.
TEST_F(ObjectPoolTest, TemplateCacheIsKeyedByBareName) {
  GameObject* a = pool.Get("Ghost", true);
  // Same bare name under another path reuses the first template loaded.
  GameObject* b = pool.Get("Fx", "Ghost", true);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->GetTransform().Find("Model"), nullptr);
  EXPECT_NE(a, b);
}

TEST_F(ObjectPoolTest, APathNamesTheFolderUnderPrefab) {
  test::LogCapture log;
  // The pool is new in this test and no Ghost is cached yet, so the path is really used here,
  // unlike in the test above.
  GameObject* b = pool.Get("Fx", "Ghost", true);
  ASSERT_NE(b, nullptr);
  // The clone is named after the requested asset and not after the name inside the JSON, which is
  // OtherGhost.
  EXPECT_EQ(b->Name(), "Ghost(Clone)");
  EXPECT_EQ(b->GetTransform().Find("Model"), nullptr) << "Prefab/Fx/Ghost, not Prefab/Ghost";
  EXPECT_EQ(pool.Get("Fx", "Nope", true), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Fx/Nope")) << log.Dump();
}

// A reused object keeps its world placement when it moves to the new parent;
// isResetPos then clears its local position and rotation.
TEST_F(ObjectPoolTest, ReuseKeepsTheWorldPlacementUnlessReset) {
  GameObject* a = GameObject::Create("A");
  a->GetTransform().SetPosition({10, 0, 0});
  GameObject* b = GameObject::Create("B");
  b->GetTransform().SetPosition({0, 0, 20});
  GameObject* g = pool.Get("Ghost", &a->GetTransform(), false);
  g->GetTransform().SetPosition({5, 5, 5});
  // The turn gives the later reset a rotation to clear.
  g->GetTransform().SetLocalEulerAngles({0, 90, 0});
  pool.Recycle(g, true);
  EXPECT_EQ(g->GetTransform().Parent(), pool.PoolTrans());
  // Moving under the pool's transform keeps the world position too, so the object can carry it on
  // to its next parent.
  EXPECT_EQ(g->GetTransform().Position(), Vec3(5, 5, 5));

  ASSERT_EQ(pool.Get("Ghost", &b->GetTransform(), false), g);
  EXPECT_EQ(g->GetTransform().Parent(), &b->GetTransform());
  EXPECT_EQ(g->GetTransform().Position(), Vec3(5, 5, 5));
  // World (5, 5, 5) less the new parent's (0, 0, 20) gives local (5, 5, -15), as B is neither
  // turned nor scaled.
  EXPECT_EQ(g->GetTransform().LocalPosition(), Vec3(5, 5, -15));

  pool.Recycle(g, true);
  ASSERT_EQ(pool.Get("Ghost", &a->GetTransform(), true), g);
  EXPECT_EQ(g->GetTransform().LocalPosition(), Vec3::Zero());
  // A local position of zero puts the object exactly on A, at (10, 0, 0).
  EXPECT_EQ(g->GetTransform().Position(), Vec3(10, 0, 0));
  const Vec3 euler = g->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(euler.x, 0.0f, 1e-4f);
  EXPECT_NEAR(euler.y, 0.0f, 1e-4f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-4f);
}

TEST_F(ObjectPoolTest, MissingTemplateLogsAndGivesNothing) {
  test::LogCapture log;
  // A failed load comes back as null with an error in the log, so callers have to check the result
  // before using it.
  EXPECT_EQ(pool.Get("Nope", true), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Nope")) << log.Dump();
}

// Each loader builds its resource path from the short name and, when the asset
// is missing, logs its own line and gives nothing.
TEST_F(ObjectPoolTest, AssetLoadersNameTheirPathsAndTheirMissingAssets) {
  std::filesystem::create_directories(assets / "ui/Prefab");
  std::filesystem::create_directories(assets / "Atlas/Icons");
  std::filesystem::create_directories(assets / "refdata");
  std::filesystem::create_directories(assets / "Sound");
  // The short names are expanded differently: Shop becomes ui/Win_Shop for a window, while
  // WindowClose becomes ui/Prefab/WindowClose for a UI template.
  std::ofstream(assets / "ui/Win_Shop.json") << R"({"name": "Shop"})";
  std::ofstream(assets / "ui/Prefab/WindowClose.json") << R"({"name": "WindowClose"})";
  // The image and sound files hold only a word of text. Their loaders are expected to give back a
  // path without the extension, so no real media is needed.
  std::ofstream(assets / "Atlas/Icons/coin.png") << "png";
  std::ofstream(assets / "refdata/world.txt") << "Index\n1\n";
  std::ofstream(assets / "Sound/bgm.ogg") << "ogg";
  LocalAssetMgr& loader = LocalAssetMgr::Instance();
  // The loads are kept as closures so that they run inside the loop, under that row's own log
  // capture, and not while the table is being built.
  struct Row {
    const char* what;
    std::function<bool()> found;
    std::function<bool()> missing;
    const char* line;
  };
  const Row rows[] = {
      {"template", [&] { return loader.Load_Template("Ghost") != nullptr; },
       [&] { return loader.Load_Template("Bat") == nullptr; }, "Failed Load_UIPrefab from Prefab/Bat"},
      {"window", [&] { return loader.Load_UI("Shop") != nullptr; }, [&] { return loader.Load_UI("Sign") == nullptr; },
       "Failed UIPrb_Local from ui/Win_Sign"},
      {"UI template", [&] { return loader.Load_UITemplate("WindowClose") != nullptr; },
       [&] { return loader.Load_UITemplate("WindowMask") == nullptr; },
       "Failed Load_UIPrefab from ui/Prefab/WindowMask"},
      {"sprite",
       [&] { return loader.Load_UISprite("Icons", "coin") == std::optional<std::string>("Atlas/Icons/coin"); },
       [&] { return !loader.Load_UISprite("Icons", "gem"); }, "Load_UISprite: sprite = Atlas/Icons/gem, failed!"},
      {"sound", [&] { return loader.Load_Music("bgm") == std::optional<std::string>("Sound/bgm"); },
       [&] { return !loader.Load_Music("click"); }, "Failed Load_Music from Sound/click"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh capture for each row keeps the counts apart: no error after the asset that exists,
    // then exactly one line for the one that doesn't.
    test::LogCapture log;
    EXPECT_TRUE(row.found());
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    EXPECT_TRUE(row.missing());
    EXPECT_EQ(log.Count(row.line), 1) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, row.line));
  }

  // The table loader hands the text to its callback at once, found or not.
  test::LogCapture log;
  std::vector<std::optional<std::string>> seen;
  loader.Load_RefData("world", [&](const std::optional<std::string>& text) { seen.push_back(text); });
  loader.Load_RefData("house", [&](const std::optional<std::string>& text) { seen.push_back(text); });
  // Both callbacks have already run at this point, with no engine step in between. A missing table
  // still calls back, with an empty optional, so a caller waiting on the callback is not left
  // hanging.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::optional<std::string>("Index\n1\n"));
  EXPECT_EQ(seen[1], std::nullopt);
  EXPECT_EQ(log.Count("Failed Load_RefData from refdata/house"), 1) << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 1) << log.Dump();
}

TEST_F(ObjectPoolTest, ChildControlsAndMissingComponents) {
  GameObject* w = GameObject::Create("Win");
  // The inner Create makes Root under Win, and txtCoin is then made under Root, which gives the
  // path Root/txtCoin used below.
  GameObject* txt = GameObject::Create("txtCoin", &GameObject::Create("Root", &w->GetTransform())->GetTransform());
  test::LogCapture log;
  // A child without the component and a path without a child both give null and log nothing, so a
  // caller can't tell the two cases apart.
  EXPECT_EQ(Util::GetChildControl<CoDelegator>(w, "Root/txtCoin"), nullptr);
  EXPECT_EQ(Util::GetChildControl<CoDelegator>(w, "Root/none"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  CoDelegator* d = Util::AddMissingComponent<CoDelegator>(txt);
  // Asking a second time returns the component already there and does not add another.
  EXPECT_EQ(Util::AddMissingComponent<CoDelegator>(txt), d);
  EXPECT_EQ(Util::GetChildControl<CoDelegator>(w, "Root/txtCoin"), d);
}

// The routine has no end of its own and runs until something stops it. It writes through the
// pointer on each round, so the counter must outlive it. Counting comes before waiting, which
// makes the first count happen at the start.
Routine CountEveryHalfSecond(int* n) {
  for (;;) {
    ++*n;
    co_await WaitForSeconds(0.5f);
  }
}

// The component singleton: Instance() finds the one in the scene (or makes an
// object named after the type), a second one removes itself with its object,
// and the shared runner keeps routines going until they are stopped by handle.
TEST(CoDelegatorTest, OneInstanceRunsRoutinesUntilStopped) {
  {
    // The inner scope ends this engine and its scene before a second engine is created below.
    Engine engine;
    GameObject* start = GameObject::Create("Launch");
    CoDelegator* runner = Util::AddMissingComponent<CoDelegator>(start);
    EXPECT_EQ(CoDelegator::Instance(), runner);

    test::LogCapture log;
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<CoDelegator>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has instance destory CoDelegator")) << log.Dump();
    // The warning comes as soon as the duplicate is added, but its object is looked for only after
    // a step has let the removal take effect.
    engine.Step();
    EXPECT_EQ(engine.GetScene().Find("Other"), nullptr) << "the duplicate goes with its object";
    EXPECT_EQ(CoDelegator::Instance(), runner);

    int n = 0;
    const RoutineHandle h = CoDelegator::StartRoutine(CountEveryHalfSecond(&n));
    EXPECT_EQ(n, 1) << "runs to its first wait at once";
    // Counts fall at 0, 0.5 and 1.0 seconds, which makes three. The extra hundredth keeps the last
    // one clear of the boundary.
    engine.RunFor(1.01);
    EXPECT_EQ(n, 3);
    CoDelegator::StopRoutine(h);
    engine.RunFor(1.0);
    EXPECT_EQ(n, 3);
  }
  // The singletons are dropped so that Instance() has to search the new scene and finds no runner
  // there.
  SingletonRegistry::DestroyAllForTests();

  // With none in the scene, Instance() makes one on a new object named after the type.
  Engine fresh;
  CoDelegator* made = CoDelegator::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject().Name(), "CoDelegator");
  SingletonRegistry::DestroyAllForTests();
}

TEST(TimeMgrTest, StampsRoundHalvesToEven) {
  ManualWallClock clock;
  // The injected clock is a local, so it must be taken out before the test returns. The checks are
  // EXPECT and not ASSERT, so a failed case still reaches that line.
  WallClock::Inject(&clock);
  struct Case {
    std::int64_t micros;
    std::int64_t seconds;
  };
  // A half goes to the even neighbour: 1.5 and 2.5 seconds both give 2. One microsecond past the
  // half gives 3, and a large value just below the half still rounds down.
  for (Case c :
       {Case{1'500'000, 2}, Case{2'500'000, 2}, Case{2'500'001, 3}, Case{1'700'000'000'499'999, 1'700'000'000}}) {
    clock.Set(c.micros);
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), c.seconds) << c.micros;
  }
  clock.Set(1'500);  // 1.5 ms
  // With false the result is in milliseconds under the same rule, so 1.5 ms gives 2.
  EXPECT_EQ(TimeMgr::GetTimeStamp(false), 2);
  WallClock::Inject(nullptr);
}

}  // namespace
}  // namespace reaper

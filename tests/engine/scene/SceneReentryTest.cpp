// Callbacks that destroy, deactivate, reparent or build objects while the
// scene is walking its objects. Run under AddressSanitizer these catch
// use-after-free; the call logs catch skipped and doubled callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace reaper {
namespace {

// Points at the log of the running test. It is null outside SetUp and TearDown, and Hook then
// records nothing.
std::vector<std::string>* g_log = nullptr;

// A component whose callbacks run whatever the test hands it.
class Hook : public Component {
  REAPER_COMPONENT(Hook)
  std::string tag;
  // Empty by default, so a Hook without handlers only logs its callbacks.
  std::function<void(Hook&)> onAwake, onEnable, onDisable, onUpdate, onDestroy;
  int updates = 0;

  void Awake() override { Run("Awake", onAwake); }
  void OnEnable() override { Run("OnEnable", onEnable); }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void Update() override {
    Run("Update", onUpdate);
    ++updates;  // touches the component after the hook: freed memory shows up here
  }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }

 private:
  // Logs the callback's name, runs the handler, then logs a "done" entry. Reading tag after the
  // handler is deliberate: if the handler freed this component, a memory checker reports it here.
  void Run(const char* what, const std::function<void(Hook&)>& hook) {
    if (g_log) g_log->push_back(tag + ":" + what);
    if (hook) {
      auto copy = hook;  // the hook may replace itself
      copy(*this);
    }
    // Untagged hooks get no "done" entry, only the plain one that starts with a colon.
    if (g_log && !tag.empty()) g_log->push_back(tag + ":" + what + " done");
  }
};

class SceneReentryTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // The log is declared after the engine and so is destroyed before it. Without this reset, a
  // callback that runs while the engine shuts down would write into a dead vector.
  void TearDown() override { g_log = nullptr; }

  // A hook added to an active object awakes and enables at once; tag it in
  // those calls so that the log stays readable.
  Hook* AddHook(GameObject* go, std::string tag) {
    // On an active object Awake and OnEnable have already run when this returns, so they are
    // logged with an empty tag. On an inactive object they wait, and carry the tag later.
    Hook* h = go->AddComponent<Hook>();
    h->tag = std::move(tag);
    return h;
  }
  // Matches whole entries, so "a:Update" does not count "a:Update done".
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
  }
  Scene& scene() { return engine.GetScene(); }

  Engine engine;
  std::vector<std::string> log;
};

TEST_F(SceneReentryTest, QueuedParentAndChildAreDestroyedOnceInEitherOrder) {
  struct Case {
    const char* name;
    bool parentFirst;
  };
  for (Case c : {Case{"parent queued first", true}, Case{"child queued first", false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    AddHook(parent, "p");
    AddHook(child, "c");
    if (c.parentFirst) {
      // Destroy only queues; the objects go during the step. The child is then due twice, once by
      // its own entry and once as part of its parent's tree, and must still get each callback
      // once.
      scene().Destroy(*parent);
      scene().Destroy(*child);
    } else {
      scene().Destroy(*child);
      scene().Destroy(*parent);
    }
    engine.Step();
    EXPECT_EQ(scene().Find("parent"), nullptr);
    EXPECT_EQ(Count("p:OnDestroy"), 1);
    EXPECT_EQ(Count("c:OnDestroy"), 1);
    EXPECT_EQ(Count("c:OnDisable"), 1);
  }
}

TEST_F(SceneReentryTest, DestroyImmediateOfAQueuedObjectOrItsParentLeavesNothingBehindInTheQueue) {
  struct Case {
    const char* name;
    bool immediateOnParent;
  };
  for (Case c : {Case{"the queued object itself", false}, Case{"its parent", true}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    AddHook(child, "c");
    scene().Destroy(*child);
    // Destroys at once an object that is still queued, directly or through its parent. Its queue
    // entry has to go with it, or the next step would follow a dangling pointer.
    scene().DestroyImmediate(c.immediateOnParent ? *parent : *child);
    engine.Step();  // the flush must not touch the freed object
    EXPECT_EQ(Count("c:OnDestroy"), 1);
    // Destroying just the child leaves the parent alive; it is removed so that the next case
    // starts with an empty scene.
    if (!c.immediateOnParent) scene().DestroyImmediate(*parent);
  }
}

TEST_F(SceneReentryTest, DestroyImmediateInsideUpdate) {
  struct Case {
    const char* name;
    bool self;  // the updating object destroys itself, else the next object
  };
  for (Case c : {Case{"itself", true}, Case{"the object updated after it", false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Hook* ha = AddHook(a, "a");
    AddHook(b, "b");
    // a was created first and updates first, so b is still waiting for its turn when the handler
    // runs.
    GameObject* victim = c.self ? a : b;
    ha->onUpdate = [&, victim](Hook& self) {
      self.onUpdate = nullptr;  // once: the victim is freed at the end of the frame
      scene().DestroyImmediate(*victim);
    };
    engine.Step();
    EXPECT_EQ(Count("a:OnDestroy"), c.self ? 1 : 0);
    EXPECT_EQ(Count("b:OnDestroy"), c.self ? 0 : 1);
    // b updates only when it was not the one destroyed before its turn.
    EXPECT_EQ(Count("b:Update"), c.self ? 1 : 0);
    // The handler has cleared itself, so this second frame only shows that the walk copes after
    // the removal.
    engine.Step();
    // One of the two survives each case and must not be left for the next, which uses the same
    // names.
    for (auto* name : {"a", "b"})
      if (GameObject* left = scene().Find(name)) scene().DestroyImmediate(*left);
  }
}

TEST_F(SceneReentryTest, OnDestroyThatDestroysOrBuildsOnItsOwnObjectRunsOnce) {
  struct Case {
    const char* name;
    std::function<void(Hook&)> hook;
  };
  Scene* s = &scene();
  const Case cases[] = {
      {"destroys its object again", [s](Hook& h) { s->DestroyImmediate(h.GetGameObject()); }},
      {"queues its object again", [s](Hook& h) { s->Destroy(h.GetGameObject()); }},
      {"adds a component", [](Hook& h) { h.GetGameObject().AddComponent<Hook>()->tag = "late"; }},
      {"adds a child", [](Hook& h) { GameObject::Create("kid", &h.GetTransform()); }},
      {"adds a root", [](Hook&) { GameObject::Create("orphan"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject* go = GameObject::Create("go");
    // x reenters the scene in the middle of the destruction, with y's OnDestroy still to come.
    // That must neither repeat x's callback nor lose y's.
    AddHook(go, "x")->onDestroy = c.hook;
    AddHook(go, "y");
    scene().DestroyImmediate(*go);
    engine.Step();
    EXPECT_EQ(Count("x:OnDestroy"), 1);
    EXPECT_EQ(Count("y:OnDestroy"), 1);
    // The new root is not part of the destroyed tree, so it outlives it and needs its own cleanup.
    if (GameObject* orphan = scene().Find("orphan")) scene().DestroyImmediate(*orphan);
  }
}

TEST_F(SceneReentryTest, AwakeThatDeactivatesOrDestroysItsObjectHoldsBackTheOtherComponents) {
  struct Case {
    const char* name;
    bool destroy;
  };
  for (Case c : {Case{"deactivates", false}, Case{"destroys", true}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject* go = GameObject::Create("go");
    // Switched off first so that both hooks can be tagged and given handlers before any Awake
    // runs.
    go->SetActive(false);
    Hook* first = go->AddComponent<Hook>();
    first->tag = "first";
    go->AddComponent<Hook>()->tag = "second";
    Scene* s = &scene();
    first->onAwake = [s, c](Hook& h) {
      if (c.destroy)
        s->DestroyImmediate(h.GetGameObject());
      else
        h.GetGameObject().SetActive(false);
    };
    // Wakes first, whose handler ends the object's activation. The second component must then stay
    // asleep, and neither may be enabled.
    go->SetActive(true);
    EXPECT_EQ(Count("first:Awake"), 1);
    EXPECT_EQ(Count("second:Awake"), 0);
    EXPECT_EQ(Count("first:OnEnable") + Count("second:OnEnable"), 0);
    // After a destroy, go and first may no longer be used, so only the deactivated case goes on.
    if (!c.destroy) {
      first->onAwake = nullptr;
      go->SetActive(true);
      // The second activation picks up where the first stopped: second wakes now, while first,
      // already awake, is only enabled.
      EXPECT_EQ(Count("second:Awake"), 1);
      EXPECT_EQ(Count("first:Awake"), 1);
      EXPECT_EQ(Count("second:OnEnable"), 1);
      scene().DestroyImmediate(*go);
    }
  }
}

TEST_F(SceneReentryTest, AChildMovedAwayDuringTheWalkDoesNotMakeItsSiblingMissACallback) {
  struct Case {
    const char* name;
    bool toRoots;
  };
  for (Case c : {Case{"to the roots", true}, Case{"under a later sibling", false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* first = GameObject::Create("first", &parent->GetTransform());
    GameObject* second = GameObject::Create("second", &parent->GetTransform());
    GameObject* third = GameObject::Create("third", &parent->GetTransform());
    Hook* h = AddHook(first, "first");
    AddHook(second, "second");
    AddHook(third, "third");
    Transform* dest = c.toRoots ? nullptr : &third->GetTransform();
    // Moving first out during the walk shifts second from slot 0 to slot 1's predecessor, that is,
    // from index 1 to 0. A plain index loop would go on to index 1, find third there and skip
    // second. Under third, first also lies ahead of the walk again and must not be enabled twice.
    h->onEnable = [dest](Hook& self) { self.GetTransform().SetParent(dest); };
    parent->SetActive(true);
    EXPECT_EQ(Count("first:OnEnable"), 1);
    EXPECT_EQ(Count("second:OnEnable"), 1);
    EXPECT_EQ(Count("third:OnEnable"), 1);
    // Cleared before first is put back, so that the old move cannot happen again.
    h->onEnable = nullptr;
    h->onDisable = [](Hook& self) { self.GetTransform().SetParent(nullptr); };
    first->GetTransform().SetParent(&parent->GetTransform());
    // Putting it back appends it or leaves it last; it has to stand before its siblings for its
    // departure to shift them.
    first->GetTransform().SetAsFirstSibling();
    parent->SetActive(false);
    // The inactive state must reach second although the list of children changed during the walk.
    EXPECT_FALSE(second->ActiveInHierarchy());
    EXPECT_EQ(Count("second:OnDisable"), 1);
    EXPECT_EQ(Count("third:OnDisable"), 1);
    h->onDisable = nullptr;
    scene().DestroyImmediate(*parent);
    // The disable handler made first a root, so destroying the parent does not take it along.
    if (GameObject* moved = scene().Find("first")) scene().DestroyImmediate(*moved);
  }
}

TEST_F(SceneReentryTest, InstantiateInsideAwakeBuildsAndWakesTheNewTree) {
  Template inner("test/inner", nlohmann::json::parse(R"({"name": "inner"})"));
  GameObject* go = GameObject::Create("host");
  // Keeps the host asleep until its handler is in place.
  go->SetActive(false);
  Hook* h = go->AddComponent<Hook>();
  h->tag = "host";
  GameObject* built = nullptr;
  Hook* innerHook = nullptr;
  h->onAwake = [&](Hook& self) {
    // The new tree is hung under a host that is itself still being activated. Two walks could
    // therefore reach it, the one from Instantiate and the outer one, yet it may be enabled only
    // once.
    built = scene().Instantiate(inner, &self.GetTransform());
    // Left untagged, so its callbacks can be told from the host's by the bare colon.
    innerHook = built->AddComponent<Hook>();
  };
  go->SetActive(true);
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(built->ActiveInHierarchy());
  EXPECT_TRUE(innerHook->IsActiveAndEnabled());
  EXPECT_EQ(Count(":OnEnable"), 1);  // the inner hook, once
  EXPECT_EQ(Count("host:OnEnable"), 1);
  EXPECT_EQ(go->GetTransform().Find("inner"), &built->GetTransform());
}

TEST_F(SceneReentryTest, ADestroyedObjectKeptByPointerCanBeMovedAndOrderedSafely) {
  GameObject* keep = GameObject::Create("keep");
  GameObject* gone = GameObject::Create("gone");
  Hook* h = AddHook(keep, "keep");
  h->onUpdate = [&](Hook& self) {
    self.onUpdate = nullptr;
    // Called inside a frame, this takes gone out of the scene while its memory stays until the
    // frame ends.
    scene().DestroyImmediate(*gone);
    // Still inside the frame: the pointer is stale but the memory is kept.
    gone->GetTransform().SetParent(&keep->GetTransform());
    gone->GetTransform().SetSiblingIndex(0);
    // -1 says that the object is in no list of siblings: the calls above did not bring it back.
    EXPECT_EQ(gone->GetTransform().GetSiblingIndex(), -1);
  };
  engine.Step();
  // The move under keep had no effect, and keep is the single root left.
  EXPECT_EQ(keep->GetTransform().ChildCount(), 0);
  ASSERT_EQ(scene().Roots().size(), 1u);
}

TEST_F(SceneReentryTest, SiblingOrderOfRootsAndChildPathsWithOddSegments) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  GameObject* c = GameObject::Create("c");
  GameObject* kid = GameObject::Create("kid", &a->GetTransform());
  struct Move {
    GameObject* object;
    int index;
    const char* order;  // the roots afterwards
  };
  // Each row continues from the order before it. Indices are clamped, so -5 means first and 99
  // last. The index counts after the object has been taken out: moving a to 1 in "abc" leaves "bc"
  // and inserts it between them, giving "bac".
  const Move moves[] = {
      {c, 0, "cab"}, {c, -5, "cab"}, {c, 99, "abc"}, {a, 1, "bac"}, {b, 2, "acb"}, {b, 2, "acb"},
  };
  for (const Move& m : moves) {
    m.object->GetTransform().SetSiblingIndex(m.index);
    std::string order;
    for (const auto& root : scene().Roots()) order += root->Name();
    EXPECT_EQ(order, m.order) << m.object->Name() << " to " << m.index;
    // The index an object reports has to agree with its real place after each move.
    for (std::size_t i = 0; i < scene().Roots().size(); ++i)
      EXPECT_EQ(scene().Roots()[i]->GetTransform().GetSiblingIndex(), static_cast<int>(i));
  }
  struct Path {
    const char* path;
    Transform* expected;
  };
  const Path paths[] = {
      {"", &a->GetTransform()},
      {"kid", &kid->GetTransform()},
      {"kid/", &kid->GetTransform()},
      {"/kid", &kid->GetTransform()},
      {"kid//", &kid->GetTransform()},
      {"kid/none", nullptr},
      {"a", nullptr},
      {"Kid", nullptr},
      {"kid ", nullptr},
  };
  // Empty segments are skipped, so extra slashes do not matter, and an empty path means the
  // transform itself. Names must match exactly, including case and spaces. The search starts among
  // the children, so "a" does not find a itself.
  for (const Path& p : paths) EXPECT_EQ(a->GetTransform().Find(p.path), p.expected) << "\"" << p.path << "\"";
  // A scene path starts at the roots, so it names the root first. With no starting object to fall
  // back on, an empty path finds nothing.
  EXPECT_EQ(scene().Find("a/kid"), kid);
  EXPECT_EQ(scene().Find(""), nullptr);
  EXPECT_EQ(scene().Find("a/"), a);
}

TEST_F(SceneReentryTest, ZeroScaleParentsGiveFiniteWorldAndLocalPlacements) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", &parent->GetTransform());
  parent->GetTransform().SetLocalPosition({1, 2, 3});
  parent->GetTransform().SetLocalScale({0, 2, 0});
  child->GetTransform().SetLocalPosition({4, 5, 6});
  auto finite = [](Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  // Parent position plus scale times local position: 1 + 0 * 4, 2 + 2 * 5 and 3 + 0 * 6.
  EXPECT_EQ(child->GetTransform().Position(), Vec3(1, 12, 3));
  // Going from world to local divides by the parent's scale, which is zero on x and z. Only y can
  // be solved, as (8 - 2) / 2 = 3; the other axes just have to stay finite.
  child->GetTransform().SetPosition({7, 8, 9});
  EXPECT_TRUE(finite(child->GetTransform().LocalPosition()));
  EXPECT_FLOAT_EQ(child->GetTransform().Position().y, 8.0f);  // the axis that still has a scale
  // Needs the same division, so the same zero axes must not give infinity or NaN.
  const Vec3 local = parent->GetTransform().InverseTransformPoint({5, 5, 5});
  EXPECT_TRUE(finite(local));
  GameObject* loose = GameObject::Create("loose");
  loose->GetTransform().SetLocalScale({2, 2, 2});
  // Fitting a scale of 2 under this parent would mean 2 / 0 on x and z. An infinite value stored
  // here would carry over into the position and scale when the object is moved out again.
  loose->GetTransform().SetParent(&parent->GetTransform(), true);
  EXPECT_TRUE(finite(loose->GetTransform().LocalScale()));
  loose->GetTransform().SetParent(nullptr, true);
  EXPECT_TRUE(finite(loose->GetTransform().LocalPosition()));
  EXPECT_TRUE(finite(loose->GetTransform().LocalScale()));
}

}  // namespace
}  // namespace reaper

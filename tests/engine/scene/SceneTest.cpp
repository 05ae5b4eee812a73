#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
  REAPER_COMPONENT(Recorder)
  void Read(const nlohmann::json& p) override { tag = p.value("tag", std::string("?")); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDestroy() override { Note("OnDestroy"); }
  std::string tag = "?";

 private:
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(tag + ":" + what);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  Engine engine;
  std::vector<std::string> calls;
};

TEST_F(SceneTest, CallbacksFollowActivationAndFrames) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->tag = "a";
  engine.Step();
  engine.Step();
  go->SetActive(false);
  go->SetActive(true);
  engine.Step();
  // Awake ran before the tag was set, so it shows as "?".
  EXPECT_EQ(calls, (std::vector<std::string>{"?:Awake", "?:OnEnable", "a:Start", "a:Update", "a:Update", "a:OnDisable",
                                             "a:OnEnable", "a:Update"}));
}

TEST_F(SceneTest, InactiveParentHoldsBackChildrenUntilActivated) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", &parent->GetTransform());
  auto* r = child->AddComponent<Recorder>();
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_TRUE(r->IsActiveAndEnabled());
  EXPECT_EQ(calls, (std::vector<std::string>{"?:Awake", "?:OnEnable"}));
}

TEST_F(SceneTest, ChildPathsAndSiblingOrder) {
  GameObject* root = GameObject::Create("Win");
  GameObject* r = GameObject::Create("Root", &root->GetTransform());
  GameObject* a = GameObject::Create("bgCoin", &r->GetTransform());
  GameObject* b = GameObject::Create("txtCoin", &a->GetTransform());
  GameObject* c = GameObject::Create("other", &r->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("Root/bgCoin/txtCoin"), &b->GetTransform());
  EXPECT_EQ(root->GetTransform().Find("Root/missing"), nullptr);
  EXPECT_EQ(engine.GetScene().Find("Win/Root/other"), c);
  EXPECT_EQ(c->GetTransform().GetSiblingIndex(), 1);
  c->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(r->GetTransform().GetChild(0), &c->GetTransform());
  EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
}

TEST_F(SceneTest, SetParentKeepsWorldOrLocalPlacement) {
  GameObject* p = GameObject::Create("p");
  p->GetTransform().SetPosition({10, 0, 0});
  p->GetTransform().SetLocalEulerAngles({0, 90, 0});
  p->GetTransform().SetLocalScale({2, 2, 2});
  GameObject* c = GameObject::Create("c");
  c->GetTransform().SetPosition({10, 0, 4});

  c->GetTransform().SetParent(&p->GetTransform(), true);
  const Vec3 world = c->GetTransform().Position();
  EXPECT_NEAR(world.x, 10, 1e-4);
  EXPECT_NEAR(world.z, 4, 1e-4);
  // Yaw of 90 turns +Z into +X, so the child sits at local -X, halved by the scale.
  EXPECT_NEAR(c->GetTransform().LocalPosition().x, -2, 1e-4);

  c->GetTransform().SetParent(nullptr, false);
  EXPECT_NEAR(c->GetTransform().Position().x, -2, 1e-4);
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("doomed");
  go->AddComponent<Recorder>()->tag = "d";
  engine.GetScene().Destroy(*go);
  EXPECT_EQ(engine.GetScene().Find("doomed"), go);
  engine.Step();
  EXPECT_EQ(engine.GetScene().Find("doomed"), nullptr);
  EXPECT_EQ(calls.back(), "d:OnDestroy");
}

TEST_F(SceneTest, TemplatesBuildTreesAwakeBeforeEnable) {
  ComponentRegistry::Register<Recorder>();
  Template t("test/tree", nlohmann::json::parse(R"({
    "name": "top", "position": [1, 2, 3],
    "components": [{"type": "Recorder", "tag": "top"}, {"type": "NoSuchThing"}],
    "children": [
      {"name": "kid", "components": [{"type": "Recorder", "tag": "kid"}]},
      {"name": "off", "active": false, "components": [{"type": "Recorder", "tag": "off"}]}
    ]})"));
  GameObject* top = engine.GetScene().Instantiate(t);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_NE(top->GetTransform().Find("kid"), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"top:Awake", "kid:Awake", "top:OnEnable", "kid:OnEnable"}));
}

// A template read once builds every instance alike and apart: each gets its
// own objects and components, with the properties, names, flags and
// placement the JSON gives; an include takes the included root and lays the
// including node's name, flag and placement over it (a rotation that is no
// vector resets it, as one written wrong would).
TEST_F(SceneTest, TemplatesBuildEachInstanceFromOneReading) {
  ComponentRegistry::Register<Recorder>();
  test::TempDir dir;
  std::ofstream(dir / "part.json") << R"({"name": "part", "position": [1, 1, 1], "rotation": [0, 90, 0],
    "scale": [2, 2, 2], "active": false, "components": [{"type": "Recorder", "tag": "part"}]})";
  Resources::SetRoot(dir.Path());
  Template t("test/instances", nlohmann::json::parse(R"({
    "name": "top", "layer": 5, "rotation": [0, 0, 30],
    "children": [
      {"include": "part"},
      {"include": "part", "name": "moved", "active": true, "position": [4, 5, 6], "scale": [3, 3, 3]},
      {"include": "part", "rotation": "sideways"},
      {"components": [{"type": "Recorder", "tag": "plain"}]}
    ]})"));
  ASSERT_TRUE(t.Malformed().empty()) << t.Malformed();
  GameObject* a = engine.GetScene().Instantiate(t);
  GameObject* b = engine.GetScene().Instantiate(t);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  for (GameObject* top : {a, b}) {
    EXPECT_EQ(top->Layer(), 5);
    EXPECT_NEAR(top->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
    Transform& tt = top->GetTransform();
    ASSERT_EQ(tt.ChildCount(), 4);
    const Transform* kept = tt.GetChild(0);
    EXPECT_EQ(kept->GetGameObject().Name(), "part");
    EXPECT_FALSE(kept->GetGameObject().ActiveSelf());
    EXPECT_EQ(kept->LocalPosition(), Vec3(1, 1, 1));
    EXPECT_NEAR(kept->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(kept->LocalScale(), Vec3(2, 2, 2));
    const Transform* moved = tt.GetChild(1);
    EXPECT_EQ(moved->GetGameObject().Name(), "moved");
    EXPECT_TRUE(moved->GetGameObject().ActiveSelf());
    EXPECT_EQ(moved->LocalPosition(), Vec3(4, 5, 6));
    EXPECT_NEAR(moved->LocalEulerAngles().y, 90.0f, 1e-3f) << "no rotation given: the part's own";
    EXPECT_EQ(moved->LocalScale(), Vec3(3, 3, 3));
    EXPECT_NEAR(tt.GetChild(2)->LocalEulerAngles().y, 0.0f, 1e-3f) << "a rotation that is no vector resets it";
    const GameObject& plain = tt.GetChild(3)->GetGameObject();
    EXPECT_EQ(plain.Name(), "GameObject");
    ASSERT_NE(plain.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(plain.GetComponent<Recorder>()->tag, "plain");
    EXPECT_EQ(moved->GetGameObject().GetComponent<Recorder>()->tag, "part");
  }
  EXPECT_NE(a->GetTransform().GetChild(3)->GetGameObject().GetComponent<Recorder>(),
            b->GetTransform().GetChild(3)->GetGameObject().GetComponent<Recorder>());
  Resources::SetRoot("assets");
}

// A tree with the wrong kinds in it builds nothing and says which template;
// one nested past the limit is cut off there and the rest is built.
TEST_F(SceneTest, MalformedOrTooDeepTemplatesAreRefusedOrCutOff) {
  struct Case {
    const char* what;
    const char* json;
  };
  for (const Case& c : {Case{"a name that is no string", R"({"name": "top", "children": [{"name": 7}]})"},
                        Case{"a child that is no object", R"({"name": "top", "children": [{"name": "a"}, 3]})"},
                        Case{"a component that is no object", R"({"name": "top", "components": ["Recorder"]})"},
                        Case{"an active flag that is no flag", R"({"name": "top", "active": "yes"})"}}) {
    SCOPED_TRACE(c.what);
    test::LogCapture log;
    const std::size_t roots = engine.GetScene().Roots().size();
    Template t("test/bad", nlohmann::json::parse(c.json));
    EXPECT_FALSE(t.Malformed().empty());
    EXPECT_EQ(engine.GetScene().Instantiate(t), nullptr);
    EXPECT_EQ(engine.GetScene().Roots().size(), roots) << "nothing of it is left in the scene";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template test/bad is malformed")) << log.Dump();
  }
  // d0 holds "sibling" and d1, each d(i) an "x" and d(i + 1), down to d40.
  auto named = [](std::string name) {
    nlohmann::json n = nlohmann::json::object();
    n["name"] = std::move(name);
    return n;
  };
  nlohmann::json deep = named("d40");
  for (int i = 39; i >= 0; --i) {
    nlohmann::json up = named("d" + std::to_string(i));
    up["children"] = nlohmann::json::array();
    up["children"].push_back(named(i == 0 ? "sibling" : "x"));
    up["children"].push_back(std::move(deep));
    deep = std::move(up);
  }
  test::LogCapture log;
  Template t("test/deep", std::move(deep));
  GameObject* top = engine.GetScene().Instantiate(t);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "template test/deep nests too deep")) << log.Dump();
  int levels = 0;
  for (const Transform* at = &top->GetTransform(); at->ChildCount() > 0; at = at->GetChild(at->ChildCount() - 1))
    ++levels;
  EXPECT_EQ(levels, Template::kMaxDepth);
  EXPECT_NE(top->GetTransform().Find("sibling"), nullptr);
}

// Components with only some of the frame hooks: the scene keeps them in
// separate lists, which must still call every hook in the order the
// components became live, start each component once, and follow disabling,
// re-enabling and making components live in the middle of a pass.
class LateOnly : public Component {
  REAPER_COMPONENT(LateOnly)
  void Start() override { Note("Start"); }
  void LateUpdate() override { Note("Late"); }
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(tag + ":" + what);
  }
  std::string tag;
};

class StartOnly : public Component {
  REAPER_COMPONENT(StartOnly)
  void Start() override {
    if (g_calls) g_calls->push_back(tag + ":Start");
  }
  std::string tag;
};

// Turns on another object from its Update: what it turns on starts next frame.
class Spawner : public Recorder {
  REAPER_COMPONENT(Spawner)
  void Update() override {
    Recorder::Update();
    if (target) target->SetActive(true);
    target = nullptr;
  }
  GameObject* target = nullptr;
};

TEST_F(SceneTest, FrameHooksRunOnlyForTheirComponentsInLiveOrder) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Recorder>()->tag = "a";
  GameObject* b = GameObject::Create("b");
  b->AddComponent<LateOnly>()->tag = "b";
  GameObject* c = GameObject::Create("c");
  c->AddComponent<StartOnly>()->tag = "c";
  // Made through a factory that does not know the type: it still updates.
  GameObject* d = GameObject::Create("d");
  auto untyped = std::make_unique<Recorder>();
  untyped->tag = "d";
  d->AddComponent(std::move(untyped));
  engine.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"?:Awake", "?:OnEnable", "d:Awake", "d:OnEnable", "a:Start", "b:Start",
                                             "c:Start", "d:Start", "a:Update", "d:Update", "b:Late"}));

  // a leaves before e arrives: the hole it leaves must not hide e's Start.
  calls.clear();
  a->SetActive(false);
  GameObject* e = GameObject::Create("e");
  e->AddComponent<LateOnly>()->tag = "e";
  engine.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnDisable", "e:Start", "d:Update", "b:Late", "e:Late"}));

  // Back again: after the others, and without a second Start.
  calls.clear();
  a->SetActive(true);
  engine.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:OnEnable", "d:Update", "a:Update", "b:Late", "e:Late"}));

  // Turned on during the update pass: its LateUpdate waits for its Start.
  calls.clear();
  GameObject* f = GameObject::Create("f");
  f->SetActive(false);
  f->AddComponent<LateOnly>()->tag = "f";
  GameObject* g = GameObject::Create("g");
  auto* spawner = g->AddComponent<Spawner>();
  spawner->tag = "g";
  spawner->target = f;
  engine.Step();
  engine.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"?:Awake", "?:OnEnable", "g:Start", "d:Update", "a:Update", "g:Update",
                                             "b:Late", "e:Late", "f:Start", "d:Update", "a:Update", "g:Update",
                                             "b:Late", "e:Late", "f:Late"}));

  // A crowd leaves at once, so the lists close their holes and everything
  // behind them moves up, a component still waiting for its Start too.
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(GameObject::Create("crowd"));
  for (GameObject* one : crowd) one->AddComponent<StartOnly>();
  engine.Step();
  calls.clear();
  GameObject* h = GameObject::Create("h");
  h->AddComponent<LateOnly>()->tag = "h";
  for (GameObject* one : crowd) one->SetActive(false);
  engine.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"h:Start", "d:Update", "a:Update", "g:Update", "b:Late", "e:Late",
                                             "f:Late", "h:Late"}));
}

TEST_F(SceneTest, ALateOnlyComponentSwitchedOffAndOnLateUpdatesOncePerFrameOnlyWhileOn) {
  struct Case {
    const char* name;
    void (*turn)(GameObject&, LateOnly&, bool on);
  };
  const Case cases[] = {
      {"the component", [](GameObject&, LateOnly& c, bool on) { c.SetEnabled(on); }},
      {"its object", [](GameObject& o, LateOnly&, bool on) { o.SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = GameObject::Create("late");
    auto* late = object->AddComponent<LateOnly>();
    late->tag = "x";
    engine.Step();
    calls.clear();
    c.turn(*object, *late, false);
    engine.Step();
    engine.Step();
    EXPECT_EQ(calls, std::vector<std::string>{}) << "no LateUpdate while off";
    c.turn(*object, *late, true);
    for (int frame = 1; frame <= 3; ++frame) {
      engine.Step();
      EXPECT_EQ(calls, std::vector<std::string>(static_cast<std::size_t>(frame), "x:Late"))
          << "one LateUpdate a frame after switching on, no second Start";
    }
    // Off and on within one frame: still listed once.
    calls.clear();
    c.turn(*object, *late, false);
    c.turn(*object, *late, true);
    engine.Step();
    EXPECT_EQ(calls, std::vector<std::string>{"x:Late"});
    calls.clear();
    engine.GetScene().Destroy(*object);
    engine.Step();
  }
}

}  // namespace
}  // namespace reaper

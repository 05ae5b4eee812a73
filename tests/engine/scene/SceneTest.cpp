#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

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

}  // namespace
}  // namespace reaper

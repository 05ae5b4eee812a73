#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace reaper {
namespace {

std::vector<std::string>* g_log = nullptr;

// Writes "<own object> enter|exit <other object>" for every trigger call.
class ContactLog : public Component {
  REAPER_COMPONENT(ContactLog)
  void OnTriggerEnter(Component& other) override { Note("enter", other); }
  void OnTriggerExit(Component& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Component& other) {
    if (g_log) g_log->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
  }
};

// Deactivates another object when its own object is entered.
class DeactivateOnEnter : public Component {
  REAPER_COMPONENT(DeactivateOnEnter)
  GameObject* victim = nullptr;
  void OnTriggerEnter(Component&) override {
    if (victim) victim->SetActive(false);
  }
};

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    door = Make("door", {0, 0, 0}, true, 1.0f);
    walker = Make("walker", {10, 0, 0}, false, 0.5f);
  }
  void TearDown() override { g_log = nullptr; }

  GameObject* Make(const char* name, Vec3 at, bool trigger, float radius) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    go->AddComponent<ContactLog>();
    return go;
  }
  void MoveTo(GameObject* go, float x) { go->GetTransform().SetPosition({x, 0, 0}); }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }

  Engine engine;
  PhysicsWorld physics{engine};
  std::vector<std::string> log;
  GameObject* door = nullptr;
  GameObject* walker = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, EnterOnceWhileInsideThenExitOnce) {
  engine.Step();
  EXPECT_TRUE(Take().empty());
  MoveTo(walker, 1.2f);  // radii 1 + 0.5 reach 1.5
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"door enter walker", "walker enter door"}));
  for (float x : {1.0f, 0.0f, -1.0f}) {
    MoveTo(walker, x);
    engine.Step();
  }
  EXPECT_TRUE(Take().empty());
  MoveTo(walker, -3.0f);
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"door exit walker", "walker exit door"}));
  engine.Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(physics.Triggers().ContactCount(), 0u);
}

TEST_F(TriggerTest, ContactsWaitForTheLateUpdateStage) {
  // A walker moved by a component's Update is in contact the same frame.
  struct Mover : Component {
    REAPER_COMPONENT(Mover)
    void Update() override { GetTransform().SetPosition({0.5f, 0, 0}); }
  };
  walker->AddComponent<Mover>();
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"door enter walker", "walker enter door"}));
}

TEST_F(TriggerTest, TwoSolidCollidersAndOneObjectMakeNoContact) {
  door->GetComponent<SphereCollider>()->SetIsTrigger(false);
  MoveTo(walker, 0.5f);
  engine.Step();
  EXPECT_TRUE(Take().empty());
  // A trigger and a solid collider on the same object do not touch each other.
  GameObject* both = Make("both", {50, 0, 0}, true, 1.0f);
  both->AddComponent<BoxCollider>();
  engine.Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, ExitWhenDeactivatedDisabledOrDestroyedWhileInside) {
  MoveTo(walker, 0.5f);
  engine.Step();
  Take();
  walker->SetActive(false);  // at once, not at the next step
  EXPECT_EQ(Take(), (Lines{"door exit walker", "walker exit door"}));
  engine.Step();
  EXPECT_TRUE(Take().empty());
  walker->SetActive(true);
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"door enter walker", "walker enter door"}));

  door->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Lines{"door exit walker", "walker exit door"}));
  door->GetComponent<SphereCollider>()->SetEnabled(true);
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"door enter walker", "walker enter door"}));

  engine.GetScene().Destroy(*walker);
  engine.Step();  // the destroy runs at the end of the frame
  EXPECT_EQ(Take(), (Lines{"door exit walker", "walker exit door"}));
  engine.Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(physics.Triggers().ContactCount(), 0u);
}

TEST_F(TriggerTest, ParentDeactivationEndsTheContactOfItsChildCollider) {
  GameObject* group = GameObject::Create("group");
  walker->GetTransform().SetParent(&group->GetTransform());
  MoveTo(walker, 0.5f);
  engine.Step();
  Take();
  group->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"door exit walker", "walker exit door"}));
}

TEST_F(TriggerTest, TwoWalkersKeepTheirOwnContacts) {
  GameObject* second = Make("second", {10, 0, 0}, false, 0.5f);
  MoveTo(walker, 0.5f);
  engine.Step();
  MoveTo(second, -0.5f);
  engine.Step();
  MoveTo(walker, 5.0f);
  engine.Step();
  MoveTo(second, -5.0f);
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"door enter walker", "walker enter door", "door enter second", "second enter door",
                           "door exit walker", "walker exit door", "door exit second", "second exit door"}));
}

TEST_F(TriggerTest, HandlerThatDeactivatesTheOtherSideEndsTheContactCleanly) {
  door->AddComponent<DeactivateOnEnter>()->victim = walker;
  MoveTo(walker, 0.5f);
  engine.Step();
  // The walker never hears an enter after its exit, and no contact is left over.
  EXPECT_EQ(Take(), (Lines{"door enter walker", "door exit walker", "walker exit door"}));
  EXPECT_EQ(physics.Triggers().ContactCount(), 0u);
}

// Two triggers A and B (made in that order, radius 1) and a walker W (radius
// 0.5, made last) placed along x frame after frame: contacts start and end in
// the order of their colliders' ages whatever order the triggers lie in
// along the axis, and however they pass each other between frames.
TEST_F(TriggerTest, EntersAndExitsKeepTheirOrderAsTriggersPassEachOther) {
  struct Frame {
    float a, b, w;
    Lines heard;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  const std::vector<Case> cases = {
      {"swap over the walker",
       {{-4, 4, 0, {}},
        {0, 0, 0, {"A enter B", "B enter A", "A enter W", "W enter A", "B enter W", "W enter B"}},
        {4, -4, 0, {"A exit B", "B exit A", "A exit W", "W exit A", "B exit W", "W exit B"}},
        {0.5f, -4, 0, {"A enter W", "W enter A"}},
        {-0.5f, 0.5f, 0, {"A enter B", "B enter A", "B enter W", "W enter B"}}}},
      {"walker steps from one trigger into the next",
       {{-1.2f, 1.2f, -1.2f, {"A enter W", "W enter A"}},
        {-1.2f, 1.2f, 1.2f, {"A exit W", "W exit A", "B enter W", "W enter B"}},
        // B jumps from the far side to the near side of A, leaving the walker.
        {-1.2f, -3.5f, 1.2f, {"B exit W", "W exit B"}},
        {-1.2f, -3.5f, -2.2f, {"A enter W", "W enter A", "B enter W", "W enter B"}}}},
      {"triggers cross one step at a time",
       {{-3, 3, 0, {}},
        {-0.9f, 0.9f, 0, {"A enter B", "B enter A", "A enter W", "W enter A", "B enter W", "W enter B"}},
        {0.9f, -0.9f, 0, {}},
        {3, -3, 0, {"A exit B", "B exit A", "A exit W", "W exit A", "B exit W", "W exit B"}}}},
  };
  door->SetActive(false);
  walker->SetActive(false);
  for (const Case& c : cases) {
    GameObject* a = Make("A", {-50, 0, 0}, true, 1.0f);
    GameObject* b = Make("B", {50, 0, 0}, true, 1.0f);
    GameObject* w = Make("W", {0, 0, 50}, false, 0.5f);
    engine.Step();
    Take();
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      const Frame& frame = c.frames[f];
      MoveTo(a, frame.a);
      MoveTo(b, frame.b);
      MoveTo(w, frame.w);
      engine.Step();
      EXPECT_EQ(Take(), frame.heard) << c.name << ", frame " << f;
    }
    for (GameObject* go : {a, b, w}) engine.GetScene().DestroyImmediate(*go);
    Take();
    EXPECT_EQ(physics.Triggers().ContactCount(), 0u) << c.name;
  }
}

TEST_F(TriggerTest, BoxTriggersTurnWithTheirObject) {
  door->GetComponent<SphereCollider>()->SetEnabled(false);
  GameObject* gate = GameObject::Create("gate");
  auto* box = gate->AddComponent<BoxCollider>();
  box->SetSize({6, 2, 0.5f});
  box->SetIsTrigger(true);
  gate->AddComponent<ContactLog>();
  // The walker's collider is older than the gate's, so the walker hears first.
  walker->GetTransform().SetPosition({2.5f, 0, 0});
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"walker enter gate", "gate enter walker"}));
  gate->GetTransform().SetEulerAngles({0, 90, 0});  // the long side now runs along Z
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"walker exit gate", "gate exit walker"}));
  walker->GetTransform().SetPosition({0, 0, 2.5f});
  engine.Step();
  EXPECT_EQ(Take(), (Lines{"walker enter gate", "gate enter walker"}));
}

}  // namespace
}  // namespace reaper

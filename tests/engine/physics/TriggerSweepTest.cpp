// The trigger pass keeps its sweep order between frames, keeps the world
// shapes of colliders whose placement and settings did not change, and looks
// only at the pairs the order says may touch. Here a scene of nested objects goes
// through random changes of every kind a frame can bring (moves, turns and
// scales of objects and of their parents, new parents for objects and for
// groups, placements asked for and then changed again, colliders switched on
// and off, turned into triggers and back, resized, destroyed and made anew),
// and after each step the contacts are checked against every pair tested
// directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace reaper {
namespace {

class RandomScene {
 public:
  explicit RandomScene(std::uint64_t seed) : random_(seed) {
    for (int i = 0; i < 6; ++i) {
      // Each group hangs under an earlier one or at the root, up to six deep.
      Transform* parent = i == 0 || random_.Range(0, 3) == 0 ? nullptr : groups_[random_.Range(0, i)];
      GameObject* g = GameObject::Create("group" + std::to_string(i), parent);
      g->GetTransform().SetLocalPosition(Spot(6.0f));
      groups_.push_back(&g->GetTransform());
    }
    for (int i = 0; i < 36; ++i) things_.push_back(MakeThing());
  }

  void Change() {
    const int pick = random_.Range(0, static_cast<int>(things_.size()));
    GameObject* thing = things_[static_cast<std::size_t>(pick)];
    Transform& t = thing->GetTransform();
    Transform* group = groups_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(groups_.size())))];
    switch (random_.Range(0, 14)) {
      case 0:
      case 1:  // a small step, the most common change
        t.SetLocalPosition(t.LocalPosition() + Spot(0.6f));
        break;
      case 2:
        t.SetLocalPosition(Spot(8.0f));
        break;
      case 3:
        t.SetLocalEulerAngles({random_.Range(0.0f, 360.0f), random_.Range(0.0f, 360.0f), 0});
        break;
      case 4:
        group->SetLocalPosition(group->LocalPosition() + Spot(1.0f));
        group->SetLocalEulerAngles({0, random_.Range(0.0f, 360.0f), 0});
        break;
      case 5: {
        const float s = random_.Range(0.5f, 1.5f);
        group->SetLocalScale(random_.Range(0, 2) ? Vec3{s, s, s} : Vec3{s, 1.0f, -s});
        break;
      }
      case 6:
        t.SetParent(random_.Range(0, 4) ? group : nullptr, random_.Range(0, 2) == 0);
        break;
      case 7:
        if (auto* c = thing->GetComponent<Collider>()) c->SetIsTrigger(!c->IsTrigger());
        break;
      case 8:
        if (auto* c = thing->GetComponent<Collider>()) c->SetEnabled(!c->Enabled());
        break;
      case 9:
        thing->SetActive(!thing->ActiveSelf());
        break;
      case 10:  // one setting of the shape at a time
        if (random_.Range(0, 2)) {
          if (auto* c = thing->GetComponent<Collider>()) c->SetCenter(Spot(0.5f));
        } else if (auto* s = thing->GetComponent<SphereCollider>()) {
          s->SetRadius(random_.Range(0.2f, 1.5f));
        } else if (auto* b = thing->GetComponent<BoxCollider>()) {
          b->SetSize({random_.Range(0.2f, 3.0f), 1.0f, 1.0f});
        }
        break;
      case 11: {  // a group hung elsewhere, with everything under it
        Transform* other = groups_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(groups_.size())))];
        group->SetParent(other->IsChildOf(*group) || random_.Range(0, 3) == 0 ? nullptr : other,
                         random_.Range(0, 2) == 0);
        break;
      }
      case 12:  // placed, asked where it is (the pass may keep that placement), then moved again
        t.SetLocalPosition(t.LocalPosition() + Spot(0.6f));
        (void)t.Position();
        group->SetLocalPosition(group->LocalPosition() + Spot(0.6f));
        break;
      default:
        thing->GetScene().Destroy(*thing);
        things_[static_cast<std::size_t>(pick)] = MakeThing();
        break;
    }
  }

 private:
  Vec3 Spot(float range) {
    return {random_.Range(-range, range), random_.Range(-range * 0.2f, range * 0.2f), random_.Range(-range, range)};
  }

  GameObject* MakeThing() {
    Transform* parent = random_.Range(0, 3)
                            ? groups_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(groups_.size())))]
                            : nullptr;
    GameObject* go = GameObject::Create("thing", parent);
    go->GetTransform().SetLocalPosition(Spot(8.0f));
    const int kind = random_.Range(0, 3);
    Collider* c = nullptr;
    if (kind != 1) {
      auto* s = go->AddComponent<SphereCollider>();
      s->SetRadius(random_.Range(0.2f, 1.5f));
      c = s;
    }
    if (kind != 0) {  // kind 2: a sphere and a box on one object never touch each other
      auto* b = go->AddComponent<BoxCollider>();
      b->SetSize({random_.Range(0.2f, 3.0f), random_.Range(0.2f, 3.0f), random_.Range(0.2f, 3.0f)});
      c = b;
    }
    c->SetIsTrigger(random_.Range(0, 3) == 0);
    return go;
  }

  Random random_;
  std::vector<Transform*> groups_;
  std::vector<GameObject*> things_;
};

TEST(TriggerSweepTest, ContactsAreTheOverlappingPairsThroughRandomChanges) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    Engine engine;
    PhysicsWorld physics{engine};
    Random changes(seed * 7919);
    RandomScene scene(seed);
    std::size_t touching = 0;
    for (int frame = 0; frame < 150; ++frame) {
      const int count = changes.Range(1, 6);
      for (int i = 0; i < count; ++i) scene.Change();
      engine.Step();

      const std::vector<Collider*>& live = Physics::Colliders();
      std::size_t expected = 0;
      for (std::size_t i = 0; i < live.size(); ++i) {
        const Collider& a = *live[i];
        // However a sphere takes its way up the tree, it sits where the tree says.
        if (dynamic_cast<const SphereCollider*>(&a)) {
          ASSERT_LT((a.ComputeWorldShape().center - a.GetTransform().TransformPoint(a.Center())).Magnitude(), 1e-4f);
        }
        for (std::size_t j = i + 1; j < live.size(); ++j) {
          const Collider& b = *live[j];
          if (!a.IsTrigger() && !b.IsTrigger()) continue;
          if (&a.GetGameObject() == &b.GetGameObject()) continue;
          // The same order of arguments as the pass: a trigger before a solid,
          // the older of two triggers first.
          const Collider* first = &a;
          const Collider* second = &b;
          if (!first->IsTrigger() || (second->IsTrigger() && second->Serial() < first->Serial()))
            std::swap(first, second);
          const bool overlap = ShapeQueries::Overlap(first->ComputeWorldShape(), second->ComputeWorldShape());
          expected += overlap ? 1 : 0;
          ASSERT_EQ(physics.Triggers().InContact(a, b), overlap)
              << "seed " << seed << ", frame " << frame << ", serials " << a.Serial() << " and " << b.Serial();
        }
      }
      ASSERT_EQ(physics.Triggers().ContactCount(), expected) << "seed " << seed << ", frame " << frame;
      touching += expected;
    }
    // The scene is dense enough that contacts come and go all the time.
    EXPECT_GT(touching, 150u) << "seed " << seed;
  }
}

}  // namespace
}  // namespace reaper

/*
 * Builds small three-level trees of transforms and checks that world placements, and the stamps
 * that mark them as current, stay right after local or world changes. One test works a child's
 * position out by hand. Another reads the placements, applies a change and compares the result
 * with a second tree given the same local values. The last follows the stamps through a read, a
 * change and a read again. In both table-driven tests the read before the change matters: without
 * it nothing would be remembered that could go stale.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {

// The tolerance is absolute and applies to each axis by itself. A miss does not end the test, so
// one call can report all three axes.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// A grandparent, a parent and a child, each turned, scaled and moved.
struct Chain {
  // Borrowed pointers: nothing here deletes the objects, and each test creates its Engine before
  // the chain and keeps it for as long as the chain is used.
  GameObject* top;
  GameObject* middle;
  GameObject* bottom;
};

// The prefix keeps the names of two chains apart when both stand under one engine. Only local
// values are set, so each level's numbers hold whatever its parents are given.
Chain MakeChain(const std::string& prefix) {
  Chain c;
  c.top = GameObject::Create(prefix + "top");
  c.middle = GameObject::Create(prefix + "middle", &c.top->GetTransform());
  c.bottom = GameObject::Create(prefix + "bottom", &c.middle->GetTransform());
  c.top->GetTransform().SetLocalPosition({3, 0, -2});
  c.top->GetTransform().SetLocalEulerAngles({0, 90, 0});
  c.middle->GetTransform().SetLocalPosition({0, 1, 4});
  // Three different factors, so an axis mixed up or a scale applied after the turn instead of
  // before it changes the child's position.
  c.middle->GetTransform().SetLocalScale({2, 1, 0.5f});
  c.middle->GetTransform().SetLocalEulerAngles({30, 0, 10});
  c.bottom->GetTransform().SetLocalPosition({1, 2, 3});
  c.bottom->GetTransform().SetLocalEulerAngles({0, -45, 0});
  return c;
}

// The world placement asked of `t`, the way colliders, agents and the
// renderer ask for it.
void ExpectSamePlacement(const Transform& t, const Transform& reference, const std::string& what) {
  ExpectNear(t.Position(), reference.Position(), what + ": position");
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between the two, so this bound lets through about half a
  // degree.
  EXPECT_GT(std::abs(Quat::Dot(t.Rotation(), reference.Rotation())), 1.0f - 1e-5f) << what << ": rotation";
  ExpectNear(t.LossyScale(), reference.LossyScale(), what + ": scale");
  ExpectNear(t.TransformPoint({0.5f, -1, 2}), reference.TransformPoint({0.5f, -1, 2}), what + ": a point");
  ExpectNear(t.InverseTransformPoint({4, 1, 7}), reference.InverseTransformPoint({4, 1, 7}), what + ": back");
}

TEST(TransformTest, WorldPlacementGoesThroughEveryParent) {
  Engine engine;
  const Chain c = MakeChain("");
  const Transform& bottom = c.bottom->GetTransform();
  // The child's origin by hand: the parent's frame, scaled (2, 1, 0.5) and
  // turned, then the grandparent's quarter turn about Y and its offset.
  const Vec3 inMiddle = Quat::Euler(30, 0, 10) * Vec3{2.0f * 1, 1.0f * 2, 0.5f * 3} + Vec3{0, 1, 4};
  // A yaw of 90 takes (x, y, z) to (z, y, -x). The middle object's own origin (0, 1, 4) thus
  // becomes (4, 1, 0), and with the offset lands at (7, 1, -2).
  const Vec3 expected = Quat::Euler(0, 90, 0) * inMiddle + Vec3{3, 0, -2};
  ExpectNear(bottom.Position(), expected, "position");
  ExpectNear(bottom.InverseTransformPoint(bottom.Position()), Vec3::Zero(), "own origin");
  const Vec3 p{0.25f, -3, 1.5f};
  ExpectNear(bottom.InverseTransformPoint(bottom.TransformPoint(p)), p, "there and back");
  // The grandparent is unscaled and turns do not count here, so the middle object's own factors
  // come out unchanged.
  ExpectNear(c.middle->GetTransform().LossyScale(), {2, 1, 0.5f}, "scale");
}

// Each change is made after the world placements were read once (so any
// remembered placement is in play), and the result is compared with a chain
// built afresh with the same local values.
TEST(TransformTest, ChangesReachEverythingBelowAfterAPlacementWasRead) {
  struct Case {
    const char* name;
    // The chain is const but the objects it points to are not, so a change can move them yet
    // cannot swap the pointers the comparison relies on.
    std::function<void(const Chain&)> change;
  };
  const Case cases[] = {
      {"grandparent moved",
       [](const Chain& c) {
         c.top->GetTransform().SetLocalPosition({-5, 2, 1});
       }},
      {"grandparent turned",
       [](const Chain& c) {
         c.top->GetTransform().SetLocalEulerAngles({0, 10, 0});
       }},
      {"grandparent scaled",
       [](const Chain& c) {
         c.top->GetTransform().SetLocalScale({3, 3, 3});
       }},
      {"parent put in the world",
       [](const Chain& c) {
         // The setter has to turn the world position into a local one: less the offset (3, 0, -2)
         // it is (4, 7, 9), and undoing the quarter turn gives (-9, 7, 4).
         c.middle->GetTransform().SetPosition({7, 7, 7});
       }},
      {"parent turned in the world",
       [](const Chain& c) { c.middle->GetTransform().SetRotation(Quat::Euler(0, 0, 60)); }},
      {"child moved, then its parent",
       [](const Chain& c) {
         c.bottom->GetTransform().SetLocalPosition({0, 0, 1});
         c.middle->GetTransform().SetLocalPosition({1, 1, 1});
       }},
      {"parent under another parent, world kept",
       [](const Chain& c) {
         GameObject* other = GameObject::Create("other");
         other->GetTransform().SetLocalPosition({0, 5, 0});
         other->GetTransform().SetLocalEulerAngles({0, 0, 45});
         c.middle->GetTransform().SetParent(&other->GetTransform(), true);
       }},
      {"parent under another parent, local kept",
       [](const Chain& c) {
         GameObject* other = GameObject::Create("other");
         other->GetTransform().SetLocalPosition({0, 5, 0});
         // The local (0, 1, 4) now counts from (0, 5, 0), so the middle object moves to (0, 6, 4)
         // and the old grandparent no longer has a say.
         c.middle->GetTransform().SetParent(&other->GetTransform(), false);
       }},
      {"parent to the roots", [](const Chain& c) { c.middle->GetTransform().SetParent(nullptr, false); }},
      {"grandparent at the origin, unturned",
       [](const Chain& c) {
         c.top->GetTransform().SetLocalPosition(Vec3::Zero());
         c.top->GetTransform().SetLocalRotation(Quat::Identity());
       }},
      // The moves between reads that find the children stale already do not
      // look at them; the one after the child was read again must.
      {"parent moved three times, read alone, then its child read",
       [](const Chain& c) {
         Transform& middle = c.middle->GetTransform();
         middle.SetLocalPosition({1, 1, 1});
         (void)middle.Position();
         middle.SetLocalPosition({2, 1, 1});
         (void)c.bottom->GetTransform().Position();
         // The child was last read with its parent at x = 2. If this move did not mark it stale
         // again, it would stay there instead of following to x = 3.
         middle.SetLocalPosition({3, 1, 1});
       }},
      {"grandparent leaves the origin after a read",
       [](const Chain& c) {
         c.top->GetTransform().SetLocalPosition(Vec3::Zero());
         c.top->GetTransform().SetLocalRotation(Quat::Identity());
         (void)c.bottom->GetTransform().Position();
         // At the read above, the grandparent had no offset, turn or scale and so added nothing to
         // the child's placement. Its new scale must reach the child all the same.
         c.top->GetTransform().SetLocalScale({1, 2, 1});
       }},
  };
  for (const Case& k : cases) {
    Engine engine;
    const Chain c = MakeChain("");
    // Comparing the child with itself is a way to call every placement getter once before the
    // change.
    ExpectSamePlacement(c.bottom->GetTransform(), c.bottom->GetTransform(), "read once");
    k.change(c);
    // The same tree made from scratch with the locals the change left.
    const Chain fresh = MakeChain("fresh ");
    for (auto [from, to] :
         {std::pair{c.top, fresh.top}, std::pair{c.middle, fresh.middle}, std::pair{c.bottom, fresh.bottom}}) {
      to->GetTransform().SetLocalPosition(from->GetTransform().LocalPosition());
      to->GetTransform().SetLocalRotation(from->GetTransform().LocalRotation());
      to->GetTransform().SetLocalScale(from->GetTransform().LocalScale());
    }
    if (Transform* parent = c.middle->GetTransform().Parent(); parent != &c.top->GetTransform()) {
      GameObject* copy = GameObject::Create("fresh parent");
      if (parent) {
        copy->GetTransform().SetLocalPosition(parent->LocalPosition());
        copy->GetTransform().SetLocalRotation(parent->LocalRotation());
      }
      // Local values are kept, since they were copied just above and keeping the world placement
      // would rewrite them.
      fresh.middle->GetTransform().SetParent(&copy->GetTransform(), false);
    }
    ExpectSamePlacement(c.bottom->GetTransform(), fresh.bottom->GetTransform(), k.name);
    ExpectSamePlacement(c.middle->GetTransform(), fresh.middle->GetTransform(), k.name);
  }
}

// What is kept from a world placement (a collider's bounds) is kept while the
// stamp stays the same: a change must give every transform whose placement
// it changed a new stamp, and leave the others theirs.
TEST(TransformTest, StampChangesExactlyWhereThePlacementMayHaveChanged) {
  struct Case {
    const char* name;
    std::function<void(const Chain&)> change;
    // Moving to another parent counts as a change even when the world placement is kept.
    bool top, middle, bottom;  // whose placement the change changes
  };
  const Case cases[] = {
      {"grandparent moved",
       [](const Chain& c) {
         c.top->GetTransform().SetLocalPosition({-5, 2, 1});
       },
       true, true, true},
      {"parent turned",
       [](const Chain& c) {
         c.middle->GetTransform().SetLocalEulerAngles({0, 0, 60});
       },
       false, true, true},
      {"parent scaled",
       [](const Chain& c) {
         c.middle->GetTransform().SetLocalScale({1, 1, 1});
       },
       false, true, true},
      {"child moved",
       [](const Chain& c) {
         c.bottom->GetTransform().SetPosition({1, 1, 1});
       },
       false, false, true},
      {"child moved, read, moved again",
       [](const Chain& c) {
         c.bottom->GetTransform().SetLocalPosition({0, 0, 1});
         (void)c.bottom->GetTransform().Position();
         c.bottom->GetTransform().SetLocalPosition({0, 0, 2});
       },
       false, false, true},
      {"child moved, then its parent",
       [](const Chain& c) {
         c.bottom->GetTransform().SetLocalPosition({0, 0, 1});
         c.middle->GetTransform().SetLocalPosition({1, 1, 1});
       },
       false, true, true},
      {"parent to the roots, local kept", [](const Chain& c) { c.middle->GetTransform().SetParent(nullptr, false); },
       false, true, true},
      {"child under the grandparent, world kept",
       [](const Chain& c) { c.bottom->GetTransform().SetParent(&c.top->GetTransform(), true); }, false, false, true},
  };
  for (const Case& k : cases) {
    Engine engine;
    const Chain c = MakeChain("");
    const Transform* chain[] = {&c.top->GetTransform(), &c.middle->GetTransform(), &c.bottom->GetTransform()};
    const bool changes[] = {k.top, k.middle, k.bottom};
    std::uint64_t before[3];
    for (int i = 0; i < 3; ++i) {
      // Zero means no current placement. Going from the top down also shows that reading a parent
      // does not work out its children, whose stamps are still zero when their turn comes.
      EXPECT_EQ(chain[i]->WorldStamp(), 0u) << k.name << ": never worked out";
      (void)chain[i]->Position();
      before[i] = chain[i]->WorldStamp();
      EXPECT_NE(before[i], 0u) << k.name;
      (void)chain[i]->TransformPoint({1, 2, 3});
      EXPECT_EQ(chain[i]->WorldStamp(), before[i]) << k.name << ": asked again, nothing moved";
    }
    k.change(c);
    for (int i = 0; i < 3; ++i) {
      if (!changes[i]) {
        EXPECT_EQ(chain[i]->WorldStamp(), before[i]) << k.name << ", transform " << i;
        continue;
      }
      // This must come before the read below, which gives a new stamp. The order from the top down
      // matters too, as reading a child may bring its parents up to date.
      EXPECT_EQ(chain[i]->WorldStamp(), 0u) << k.name << ", transform " << i << ": out of date";
      (void)chain[i]->Rotation();
      EXPECT_NE(chain[i]->WorldStamp(), 0u) << k.name << ", transform " << i;
      // A stamp must not come back after a change, or bounds kept under the old one would pass as
      // current.
      EXPECT_NE(chain[i]->WorldStamp(), before[i]) << k.name << ", transform " << i;
    }
  }
}

}  // namespace
}  // namespace reaper

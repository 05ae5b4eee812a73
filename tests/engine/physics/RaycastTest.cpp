/*
 * Tests the ray queries of Physics against a small world of sphere and box colliders. Each test
 * gets a fresh fixture with its own Engine, and SetUp fills the scene with five named shapes whose
 * distances are easy to work out by hand. The queries are static calls that take no scene. No test
 * steps the engine, so a moved, scaled or disabled collider has to count at the very next query.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/run/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace reaper {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// A row of shapes along +Z, seen from the origin:
//   "near"   sphere r=1 at z=5, layer Default
//   "trig"   trigger sphere r=1 at z=8, layer ClickTrigger
//   "box"    box 2x2x2 at z=12, layer ClickTrigger
//   "far"    box 4x4x4 at z=30, layer Ground
//   "tilted" box 2x2x2 at x=10, z=10 turned 45 degrees about Y
class RaycastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    click = Layers::NameToLayer("ClickTrigger");
    ground = Layers::NameToLayer("Ground");
    near = Sphere("near", {0, 0, 5}, 1, 0, false);
    trig = Sphere("trig", {0, 0, 8}, 1, click, true);
    box = Box("box", {0, 0, 12}, {2, 2, 2}, click);
    far = Box("far", {0, 0, 30}, {4, 4, 4}, ground);
    tilted = Box("tilted", {10, 0, 10}, {2, 2, 2}, 0);
    tilted->GetGameObject().GetTransform().SetEulerAngles({0, 45, 0});
  }

  Collider* Sphere(const char* name, Vec3 at, float r, int layer, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    go->SetLayer(layer);
    auto* c = go->AddComponent<SphereCollider>();
    c->SetRadius(r);
    c->SetIsTrigger(trigger);
    return c;
  }
  // Boxes aren't made triggers here, so `box` still answers on the click layer when triggers are
  // ignored.
  Collider* Box(const char* name, Vec3 at, Vec3 size, int layer) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(at);
    go->SetLayer(layer);
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize(size);
    return c;
  }

  Engine engine;
  int click = 0, ground = 0;
  Collider *near = nullptr, *trig = nullptr, *box = nullptr, *far = nullptr, *tilted = nullptr;
};

TEST_F(RaycastTest, NearestHitByLayerAndLength) {
  struct Row {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    unsigned mask;
    TriggerQuery triggers;
    const char* expect;  // object name, or "" for no hit
    float distance;
  };
  const unsigned all = Physics::kAllLayers;
  const unsigned clickOnly = Layers::Mask(click);
  const unsigned groundOnly = Layers::Mask(ground);
  // Distances run to the near face: 5 - 1 = 4, 8 - 1 = 7, 12 - 1 = 11 and 30 - 2 = 28. A shape
  // that holds the ray's start is skipped, so from z = 5 the next hit is at 7, a distance of 2.
  // The length limit is inclusive: 4.0 reaches `near`, 3.9 doesn't. At height 1.5 the ray clears
  // the shapes that reach up to 1 and meets `far`, which reaches up to 2.
  const Row rows[] = {
      {"nearest of all", {0, 0, 0}, {0, 0, 1}, kInf, all, TriggerQuery::Collide, "near", 4},
      {"mask skips Default", {0, 0, 0}, {0, 0, 1}, kInf, clickOnly, TriggerQuery::Collide, "trig", 7},
      {"triggers ignored", {0, 0, 0}, {0, 0, 1}, kInf, clickOnly, TriggerQuery::Ignore, "box", 11},
      {"only the far layer", {0, 0, 0}, {0, 0, 1}, kInf, groundOnly, TriggerQuery::Collide, "far", 28},
      {"too short", {0, 0, 0}, {0, 0, 1}, 3.9f, all, TriggerQuery::Collide, "", 0},
      {"exactly long enough", {0, 0, 0}, {0, 0, 1}, 4.0f, all, TriggerQuery::Collide, "near", 4},
      {"short mask miss", {0, 0, 0}, {0, 0, 1}, 10, groundOnly, TriggerQuery::Collide, "", 0},
      {"empty mask", {0, 0, 0}, {0, 0, 1}, kInf, 0u, TriggerQuery::Collide, "", 0},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, kInf, all, TriggerQuery::Collide, "", 0},
      {"starts inside near: next one", {0, 0, 5}, {0, 0, 1}, kInf, all, TriggerQuery::Collide, "trig", 2},
      {"starts inside box: far", {0, 0, 12}, {0, 0, 1}, kInf, all, TriggerQuery::Collide, "far", 16},
      {"passes beside the spheres", {0, 1.5f, 0}, {0, 0, 1}, kInf, all, TriggerQuery::Collide, "far", 28},
      {"from above into the box", {0, 20, 12}, {0, -1, 0}, kInf, all, TriggerQuery::Collide, "box", 19},
      // The turned box shows its edge: a diagonal of sqrt(2) towards -X.
      {"turned box edge", {0, 0, 10}, {1, 0, 0}, kInf, all, TriggerQuery::Collide, "tilted", 10 - std::sqrt(2.0f)},
      {"misses past the turned box", {0, 1.1f, 10}, {1, 0, 0}, kInf, all, TriggerQuery::Collide, "", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row needs a new hit, or the null check for a miss could see a collider from an earlier
    // row.
    RaycastHit hit;
    const bool got = Physics::Raycast(Ray(r.origin, r.direction), r.maxDistance, r.mask, hit, r.triggers);
    if (std::string(r.expect).empty()) {
      EXPECT_FALSE(got) << "hit " << (hit.collider ? hit.collider->GetGameObject().Name() : "?");
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->GetGameObject().Name(), r.expect);
    EXPECT_NEAR(hit.distance, r.distance, 1e-3f);
    // The expected point comes from the table's distance, not the reported one, so the point is
    // checked on its own.
    const Vec3 p = Ray(r.origin, r.direction).GetPoint(r.distance);
    EXPECT_NEAR(Vec3::Distance(hit.point, p), 0.0f, 1e-3f);
  }
}

TEST_F(RaycastTest, NormalsFaceTheRay) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 20, 12}, {0, -1, 0}), kInf, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), kInf, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
}

TEST_F(RaycastTest, InactiveDisabledAndScaledColliders) {
  RaycastHit hit;
  // There are two ways to leave a collider out: deactivating its object, as here, or disabling
  // only the component, as below. Either way the ray goes on to the next shape.
  near->GetGameObject().SetActive(false);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), kInf, Physics::kAllLayers, hit));
  // No trigger argument was given and the trigger sphere is still hit, so triggers count by
  // default.
  EXPECT_EQ(hit.collider, trig);
  trig->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), kInf, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, box);
  // Scaling the sphere's object by 3 makes its world radius 3: hit at z = 2.
  near->GetGameObject().SetActive(true);
  // Only y is scaled, yet the radius grows along z too: one enlarged axis is enough to scale the
  // whole sphere.
  near->GetGameObject().GetTransform().SetLocalScale({1, 3, 1});
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), kInf, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
  // A centre offset moves the shape with the object's rotation.
  static_cast<SphereCollider*>(near)->SetCenter({0, 0, 1});
  // The scale is put back so that the radius is 1 again and the hit is at 4 - 1 = 3. An offset
  // that ignored the rotation would put the centre at 6 and the hit at 5.
  near->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
  near->GetGameObject().GetTransform().SetEulerAngles({0, 180, 0});  // offset now points to -Z: centre z = 4
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), kInf, Physics::kAllLayers, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
}

TEST_F(RaycastTest, AllHitsNearestFirst) {
  const auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), kInf, Physics::kAllLayers);
  // `tilted` lies off the ray, which leaves four. The assert also guards the indexing below.
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].collider, near);
  EXPECT_EQ(hits[1].collider, trig);
  EXPECT_EQ(hits[2].collider, box);
  EXPECT_EQ(hits[3].collider, far);
  // The trigger is ignored, and the box on the same layer starts at 11, past the limit of 10.
  EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 10, Layers::Mask(click), TriggerQuery::Ignore).size(), 0u);
}

// A ray with zero length, negative length or no direction simply misses, even with `near` straight
// ahead.
TEST_F(RaycastTest, BadQueriesHitNothing) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 0.0f, Physics::kAllLayers, hit));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), -5.0f, Physics::kAllLayers, hit));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), kInf, Physics::kAllLayers, hit));
}

TEST_F(RaycastTest, TemplatePropertiesAndBadValues) {
  RegisterPhysicsComponents();
  GameObject* go = GameObject::Create("read");
  auto* s = static_cast<SphereCollider*>(go->AddComponent(ComponentRegistry::Create("SphereCollider")));
  ASSERT_TRUE(ComponentRegistry::Has("BoxCollider"));
  s->Read(nlohmann::json::parse(R"({"radius": 2.5, "center": [0, 1, 0], "isTrigger": true})"));
  EXPECT_FLOAT_EQ(s->Radius(), 2.5f);
  EXPECT_FLOAT_EQ(s->Center().y, 1.0f);
  EXPECT_TRUE(s->IsTrigger());
  // A rejected value keeps the 2.5 read before; it doesn't go back to a default.
  s->Read(nlohmann::json::parse(R"({"radius": -1})"));
  EXPECT_FLOAT_EQ(s->Radius(), 2.5f);
  auto* b = go->AddComponent<BoxCollider>();
  b->Read(nlohmann::json::parse(R"({"size": [1, 2, 3]})"));
  EXPECT_FLOAT_EQ(b->Size().z, 3.0f);
  // With a bad element in the array, y keeps the 2 from the earlier read.
  b->Read(nlohmann::json::parse(R"({"size": [1, "x", 3]})"));
  EXPECT_FLOAT_EQ(b->Size().y, 2.0f);
}

}  // namespace
}  // namespace reaper

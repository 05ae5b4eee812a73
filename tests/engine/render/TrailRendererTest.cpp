#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/RenderComponents.h"
#include "engine/render/TrailRenderer.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "support/AllocationCounting.h"

namespace reaper::test {
namespace {

// Builds the trail through a template, so the JSON property names are tested as well. The result
// is null if nothing was instantiated or the object has no trail, and callers assert on that.
TrailRenderer* MakeTrail(Engine& engine, const char* json) {
  RegisterRenderComponents();
  const Template t("Trail", nlohmann::json::parse(json));
  GameObject* go = engine.GetScene().Instantiate(t);
  return go ? go->GetComponent<TrailRenderer>() : nullptr;
}

TEST(TrailRenderer, DropsPointsAsTheObjectMovesAndLetsThemDieAfterItsTime) {
  Engine engine;
  TrailRenderer* trail = MakeTrail(engine, R"({ "name": "T", "components": [ { "type": "TrailRenderer",
      "time": 0.5, "width": 0.6, "endWidth": 0.1, "minVertexDistance": 0.2, "maxPoints": 8 } ] })");
  ASSERT_NE(trail, nullptr);
  EXPECT_FLOAT_EQ(trail->Time(), 0.5f);
  EXPECT_FLOAT_EQ(trail->Width(), 0.6f);
  EXPECT_EQ(trail->MaxPoints(), 8u);
  Transform& t = trail->GetTransform();

  trail->Tick(0.1f);
  ASSERT_EQ(trail->PointCount(), 1u);
  // Closer than the vertex distance: no new point.
  t.SetPosition({0.1f, 0, 0});
  trail->Tick(0.1f);
  EXPECT_EQ(trail->PointCount(), 1u);
  t.SetPosition({0.5f, 0, 0});
  trail->Tick(0.1f);
  ASSERT_EQ(trail->PointCount(), 2u);
  EXPECT_EQ(trail->GetPoint(0).position, Vec3(0, 0, 0)) << "oldest first";
  EXPECT_EQ(trail->GetPoint(1).position, Vec3(0.5f, 0, 0));
  // A new point starts at age 0 and is not aged in the tick that drops it. The first point has
  // therefore aged in two of the three ticks: 2 * 0.1 = 0.2.
  EXPECT_NEAR(trail->GetPoint(0).age, 0.2f, 1e-5f);

  // Standing still, the tail runs out point by point.
  trail->Tick(0.35f);
  EXPECT_EQ(trail->PointCount(), 1u);
  // Once all have died, standing still keeps one fresh point at the object:
  // a strip of no length, drawn as nothing.
  trail->Tick(0.2f);
  ASSERT_EQ(trail->PointCount(), 1u);
  EXPECT_FLOAT_EQ(trail->GetPoint(0).age, 0.0f);
  EXPECT_EQ(trail->GetPoint(0).position, Vec3(0.5f, 0, 0));
}

TEST(TrailRenderer, AFullBufferDropsTheOldestWithoutAllocatingAndATrailShownAgainStartsFresh) {
  Engine engine;
  TrailRenderer* trail = MakeTrail(engine, R"({ "name": "T", "components": [ { "type": "TrailRenderer",
      "time": 100, "minVertexDistance": 0.01, "maxPoints": 4 } ] })");
  ASSERT_NE(trail, nullptr);
  Transform& t = trail->GetTransform();
  // Counting starts after the trail has been built, so only the moves and ticks are measured.
  CountAllocations count;
  // Ten ticks add up to 0.16 seconds against a lifetime of 100, so no point dies of age and only
  // the limit of 4 can remove any.
  for (int i = 0; i < 10; ++i) {
    t.SetPosition({static_cast<float>(i), 0, 0});
    trail->Tick(0.016f);
  }
  EXPECT_EQ(count.Count(), 0);
  ASSERT_EQ(trail->PointCount(), 4u);
  // Of the points at x = 0 to 9 the last four remain, and index 0 is the oldest of them, at x = 6.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(trail->GetPoint(i).position.x, static_cast<float>(6 + i));

  trail->GetGameObject().SetActive(false);
  trail->GetGameObject().SetActive(true);
  EXPECT_EQ(trail->PointCount(), 0u) << "a trail switched on again must not streak back to where it was";
}

// The frame loop keeps the ribbon only while frames are drawn; an undrawn
// frame leaves none behind, so drawing that starts later starts it fresh.
TEST(TrailRenderer, OnlyDrawnFramesLayTheRibbon) {
  for (const bool draws : {true, false}) {
    SCOPED_TRACE(draws ? "drawn" : "undrawn");
    Engine engine;
    engine.SetDraws(draws);
    TrailRenderer* trail = MakeTrail(engine, R"({ "name": "T", "components": [ { "type": "TrailRenderer",
        "time": 10, "minVertexDistance": 0.1 } ] })");
    ASSERT_NE(trail, nullptr);
    for (int i = 0; i < 5; ++i) {
      trail->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
      engine.Step();
    }
    EXPECT_EQ(trail->PointCount(), draws ? 5u : 0u);
  }
}

}  // namespace
}  // namespace reaper::test

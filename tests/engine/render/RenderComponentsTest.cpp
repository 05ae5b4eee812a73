/*
 * Checks how render components take their settings from JSON and from code. The first test goes
 * the whole way from registration through a template to an instantiated scene, then reads the
 * values back from each component. The others look at single steps: what SetMesh does with a name
 * it cannot resolve, and which colour notations RenderJson::ReadColor accepts.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderJson.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/run/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"
#include "support/LogCapture.h"

namespace reaper::test {
namespace {

TEST(RenderComponents, TemplatesNameThemAndTheirPropertiesAreRead) {
  // The template names its components by text, so their types have to be registered before
  // Instantiate looks them up.
  RegisterRenderComponents();
  Resources::SetRoot(REAPER_ASSETS_DIR);
  Engine engine;
  const Template t("Test", nlohmann::json::parse(R"({
    "name": "Stage", "children": [
      { "name": "Cam", "components": [ { "type": "Camera", "fieldOfView": 40, "clearColor": [0, 0, 0] } ] },
      { "name": "Stone", "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "color": "#FF8000", "lit": false } ] },
      { "name": "Coin", "components": [ { "type": "SpriteRenderer", "sprite": "Common/coin", "size": [2, 3],
                                          "color": [1, 1, 1, 0.5], "billboard": true, "sortingOrder": 4 } ] }
    ] })"));
  GameObject* root = engine.GetScene().Instantiate(t);
  ASSERT_NE(root, nullptr);
  const auto* cam = root->GetTransform().Find("Cam")->GetGameObject().GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->FieldOfView(), 40.0f);

  const auto* mesh = root->GetTransform().Find("Stone")->GetGameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  // The template says "cylinder" in lower case and still gets the shared Cylinder mesh.
  EXPECT_EQ(mesh->Mesh(), MeshData::Primitive("Cylinder"));
  EXPECT_FALSE(mesh->Lit());
  // Hex 80 is 128, so green is 128 / 255, about 0.502 and not exactly 0.5.
  EXPECT_FLOAT_EQ(mesh->GetColor().g, 128.0f / 255.0f);

  const auto* sprite = root->GetTransform().Find("Coin")->GetGameObject().GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->Sprite(), nullptr);
  EXPECT_FALSE(sprite->Sprite()->missing) << "assets/Atlas/Common/coin.png ships with the game";
  EXPECT_EQ(sprite->Size(), Vec2(2, 3));
  EXPECT_TRUE(sprite->Billboard());
  EXPECT_EQ(sprite->SortingOrder(), 4);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
}

TEST(RenderComponents, AnUnknownMeshLogsOncePerNameAndDrawsThePlaceholder) {
  Engine engine;
  LogCapture log;
  auto* a = engine.GetScene().CreateGameObject("A")->AddComponent<MeshRenderer>();
  // A second component with the same bad name shows that the single log line counts per name, not
  // per component.
  auto* b = engine.GetScene().CreateGameObject("B")->AddComponent<MeshRenderer>();
  a->SetMesh("Gravestone-unknown-shape");
  b->SetMesh("Gravestone-unknown-shape");
  EXPECT_EQ(a->Mesh(), nullptr);
  EXPECT_EQ(log.Count("no mesh named \"Gravestone-unknown-shape\""), 1) << log.Dump();
  // A failed lookup is not final: a later valid name replaces the null mesh.
  a->SetMesh("Box");
  EXPECT_EQ(a->Mesh(), MeshData::Primitive("Box"));
}

TEST(RenderJson, ColoursFromArraysAndHexTextAndBadShapesAreRefused) {
  struct Row {
    const char* json;
    bool accepted;
    Color expected;
  };
  // The starting colour differs from every accepted result, so an untouched target can be told
  // from a written one. Its alpha of 0.4 also shows that a colour without alpha is set to 1 and
  // does not keep the old value.
  const Color keep{0.1f, 0.2f, 0.3f, 0.4f};
  const Row rows[] = {
      {R"({"c": [1, 0.5, 0]})", true, {1, 0.5f, 0, 1}},
      {R"({"c": [1, 0.5, 0, 0.25]})", true, {1, 0.5f, 0, 0.25f}},
      {R"({"c": "#FF000080"})", true, {1, 0, 0, 128.0f / 255.0f}},
      {R"({"c": "00FF00"})", true, {0, 1, 0, 1}},
      {R"({"c": "#GG0000"})", false, keep},
      {R"({"c": [1, "x", 0]})", false, keep},
      {R"({"c": [1, 0]})", false, keep},
      {R"({"c": 7})", false, keep},
      {R"({"other": 1})", true, keep},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.json);
    LogCapture log;
    Color c = keep;
    RenderJson::ReadColor(nlohmann::json::parse(row.json), "c", c, "Test");
    // A refused colour must change nothing at all: for [1, "x", 0] red stays 0.1 although the
    // first entry was valid.
    EXPECT_EQ(c, row.expected);
    // Refusal and logging go together. An absent key counts as accepted: the colour is kept and
    // nothing is logged.
    EXPECT_EQ(log.Lines().empty(), row.accepted) << log.Dump();
  }
}

}  // namespace
}  // namespace reaper::test

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "OffscreenFixture.h"
#include "engine/base/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace reaper::test {
namespace {

// A person (six parts) and a reaper (five parts, rim lit, the scythe under
// an arm) seen from the front, close. Each draws in one call when its parts
// are as the model made them; the picture must be the one the parts drawn
// one by one give, whatever the parts do.
class MergedParts : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    GameObject* root = engine->GetScene().Instantiate(Template("Pair", nlohmann::json::parse(R"({ "name": "Pair",
      "children": [
      { "name": "Cam", "position": [0, 1.3, -8], "rotation": [4, 0, 0], "components": [
        { "type": "Camera", "main": true, "fieldOfView": 40, "clearColor": [0.05, 0.06, 0.1, 1] },
        { "type": "SceneLight", "direction": [0.3, -1, 0.6], "color": [0.7, 0.7, 0.7], "ambient": [0.3, 0.3, 0.35] } ] },
      { "name": "Person", "position": [-0.7, 0, 0], "rotation": [0, 160, 0], "components": [ { "type": "ModelRenderer", "model": "Models/people_01" } ] },
      { "name": "Reaper", "position": [0.7, 0, 0], "rotation": [0, 200, 0], "components": [
        { "type": "ModelRenderer", "model": "Models/Death", "rim": [0.7, 0.6, 1.0, 0.8] } ] }
    ] })")));
    ASSERT_NE(root, nullptr);
    person = root->GetTransform().Find("Person");
    reaper = root->GetTransform().Find("Reaper");
    ASSERT_TRUE(person && reaper);
  }

  MeshRenderer* Part(Transform* model, const char* path) {
    Transform* t = model->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
  }

  // Draws the frame with the parts merged where they can be and with every
  // part on its own; expects the same picture, and returns the merged
  // frame's stats.
  RenderStats ExpectSamePicture() {
    renderer->SetMergeParts(false);
    Frames(1);
    const std::vector<std::uint8_t> apart = pixels;
    const RenderStats apartStats = renderer->Stats();
    renderer->SetMergeParts(true);
    Frames(1);
    const RenderStats merged = renderer->Stats();
    EXPECT_EQ(apartStats.mergedModels, 0);
    EXPECT_EQ(merged.meshes, apartStats.meshes) << "every part is drawn either way";
    // The merged draw multiplies a part's matrices on the card, the per-part
    // draw on the CPU: a few pixels along the figures' edges may fall to the
    // other side. A part out of place, in the wrong colour or light changes
    // more than a thousand.
    int differing = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(pixels[i + c]) - static_cast<int>(apart[i + c])) > 2) {
          ++differing;
          break;
        }
    EXPECT_LE(differing, 40) << "pixels that differ between the merged and the per-part draw";
    return merged;
  }

  int CoveredPixels() const {
    int covered = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) ++covered;
    return covered;
  }

  Transform* person = nullptr;
  Transform* reaper = nullptr;
};

TEST_F(MergedParts, EachFigureDrawsInOneCallAsItsPartsWould) {
  const RenderStats still = ExpectSamePicture();
  EXPECT_EQ(still.mergedModels, 2);
  EXPECT_GT(CoveredPixels(), 2000) << "both figures are in the picture";
  const std::vector<std::uint8_t> before = pixels;

  // Parts move on their own: an arm raised, the scythe turned under the
  // other arm, the head tinted, the whole reaper squashed as its blow lands.
  Part(person, "Body/ArmL")->GetTransform().SetLocalRotation(Quat::Euler(0, 0, -70));
  Part(reaper, "Body/ArmR/Scythe")->GetTransform().SetLocalRotation(Quat::Euler(40, 0, 30));
  Part(person, "Body/Head")->SetColor({1.0f, 0.3f, 0.3f, 1.0f});
  reaper->SetLocalScale({1.12f, 0.9f, 1.12f});
  const RenderStats moved = ExpectSamePicture();
  EXPECT_EQ(moved.mergedModels, 2);
  EXPECT_EQ(moved.drawCalls, still.drawCalls);
  int changed = 0;
  for (std::size_t i = 0; i < pixels.size(); i += 4)
    if (pixels[i] != before[i] || pixels[i + 1] != before[i + 1] || pixels[i + 2] != before[i + 2]) ++changed;
  EXPECT_GT(changed, 300) << "the moved parts show where they went";

  // Drawn apart, the same frame costs one call per part: 6 + 5 against 2.
  renderer->SetMergeParts(false);
  Frames(1);
  EXPECT_EQ(renderer->Stats().drawCalls, still.drawCalls + 9);
}

// Whatever keeps a part from being drawn as the model made it sends that
// figure's parts back to one call each, and the picture stays right.
TEST_F(MergedParts, AHiddenSeeThroughSwappedOrOddPartDrawsTheFigurePartByPart) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"a part made inactive", [this] { person->Find("Body/ArmL")->GetGameObject().SetActive(false); }},
      {"a part's renderer switched off", [this] { Part(person, "Body/Head")->SetEnabled(false); }},
      {"a part faded",
       [this] {
         Part(person, "Body/LegL")->SetColor({1, 1, 1, 0.5f});
       }},
      {"a part's mesh swapped", [this] { Part(person, "Body/ArmR")->SetMesh("Box"); }},
      {"a part rim lit alone",
       [this] {
         Part(person, "Body/Head")->SetRim({1, 0, 0, 1});
       }},
      {"a part unlit", [this] { Part(person, "Body/LegR")->SetLit(false); }},
      {"the whole person faded", [this] {
         person->GetGameObject().GetComponent<ModelRenderer>()->SetColor({1, 1, 1, 0.6f});
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_FALSE(HasFatalFailure());
    c.change();
    const RenderStats s = ExpectSamePicture();
    EXPECT_EQ(s.mergedModels, 1) << "the reaper alone stays in one call";
  }
}

// A part the model did not make (a hat put on the head) is drawn on its own
// beside the merged figure, and a second copy of a part's mesh as well.
TEST_F(MergedParts, ExtraMeshesUnderAFigureDrawBesideIt) {
  GameObject* hat = GameObject::Create("Hat", person->Find("Body/Head"));
  auto* mesh = hat->AddComponent<MeshRenderer>();
  mesh->SetMesh("Cone");
  mesh->SetColor({0.2f, 0.8f, 0.2f, 1});
  hat->GetTransform().SetLocalPosition({0, 0.3f, 0});
  hat->GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
  GameObject* spare = GameObject::Create("SpareArm", person);
  spare->AddComponent<MeshRenderer>()->SetMeshData(Part(person, "Body/ArmL")->Mesh(), "spare arm");
  spare->GetTransform().SetLocalPosition({0.6f, 1.2f, 0});
  const RenderStats s = ExpectSamePicture();
  EXPECT_EQ(s.mergedModels, 2);
  renderer->SetMergeParts(false);
  Frames(1);
  EXPECT_EQ(renderer->Stats().drawCalls, s.drawCalls + 9);
}

}  // namespace
}  // namespace reaper::test

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "OffscreenFixture.h"
#include "engine/render/Glow.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

// Three unlit tiles of ground seen from straight above, each with a ground
// material: the game's own grass picture, a picture that is not there and a
// file of junk bytes, in an assets folder of the test's own.
class GroundMaterial : public OffscreenFixture {
 protected:
  void SetUp() override {
    OffscreenFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::filesystem::create_directories(dir / "Atlas" / "Ground");
    std::filesystem::copy_file(std::filesystem::path(REAPER_ASSETS_DIR) / "Atlas/Ground/grass.png",
                               dir / "Atlas/Ground/grass.png");
    std::ofstream(dir / "Atlas/Ground/broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture at all";
    Resources::SetRoot(dir.Path());
    SpriteLibrary::Clear();
    const auto tile = [](const char* name, float x, const char* texture) {
      return nlohmann::json{
          {"name", name},
          {"position", {x, 0, 0}},
          {"scale", {0.3, 1, 0.9}},
          {"components",
           {{{"type", "MeshRenderer"}, {"mesh", "Plane"}, {"lit", false}, {"texture", texture}, {"tile", 1.5}}}}};
    };
    const nlohmann::json scene = {
        {"name", "GroundMaterial"},
        {"children",
         {{{"name", "Camera"},
           {"position", {0, 22, 0}},
           {"rotation", {90, 0, 0}},
           {"components", {{{"type", "Camera"}, {"fieldOfView", 60}, {"clearColor", {0, 0, 0}}, {"main", true}}}}},
          tile("Grass", -3.5f, "Ground/grass"),
          tile("Missing", 0.0f, "Ground/nothere"),
          tile("Broken", 3.5f, "Ground/broken")}}};
    root = engine->GetScene().Instantiate(Template("GroundMaterial", scene));
    ASSERT_NE(root, nullptr);
    Frames(2);
  }
  void TearDown() override {
    OffscreenFixture::TearDown();
    Resources::SetRoot(REAPER_ASSETS_DIR);
    SpriteLibrary::Clear();
  }

  // Pixels of the tile round world x, on a strip through its middle.
  template <class Test>
  int CountOnTile(float x, Test test) const {
    int n = 0;
    for (float dz = -3.0f; dz <= 3.0f; dz += 0.1f) {
      for (float dx = -1.0f; dx <= 1.0f; dx += 0.1f) {
        const Vec3 s = Camera::Main()->WorldToScreenPoint({x + dx, 0, dz});
        if (test(At(s.x, s.y))) ++n;
      }
    }
    return n;
  }

  TempDir dir;
  LogCapture log;
  GameObject* root = nullptr;
};

TEST_F(GroundMaterial, PictureTilesAndAMissingOrDamagedOneShowsMagentaWithItsPath) {
  const auto magenta = [](Rgb c) { return c.r > 200 && c.g < 50 && c.b > 200; };
  // The grass is drawn from its picture: greenish, never magenta, and not
  // one flat colour (its blades and the slow change of brightness show).
  EXPECT_EQ(CountOnTile(-3.5f, magenta), 0);
  int darkest = 255, lightest = 0;
  CountOnTile(-3.5f, [&](Rgb c) {
    darkest = std::min(darkest, c.g);
    lightest = std::max(lightest, c.g);
    EXPECT_GE(c.g, c.b) << c;
    return true;
  });
  EXPECT_GT(lightest - darkest, 40) << "the grass is one flat colour";

  // Neither the missing picture nor the damaged one stops the frame: each
  // shows the magenta checker and its path is in the log.
  EXPECT_GT(CountOnTile(0.0f, magenta), 100);
  EXPECT_GT(CountOnTile(3.5f, magenta), 100);
  EXPECT_TRUE(log.Contains("Atlas/Ground/nothere")) << log.Dump();
  EXPECT_TRUE(log.Contains("Atlas/Ground/broken")) << log.Dump();
  EXPECT_FALSE(renderer->LastFrameFailed());
}

TEST_F(GroundMaterial, GlowsAddLightFlatOnTheGroundAndAsAHalo) {
  // Over the black sky beyond the tiles' ends: a halo shows only as light added.
  const Vec3 left = Camera::Main()->WorldToScreenPoint({0, 1, 7.5f});
  EXPECT_COLOR(At(left.x, left.y), 0, 0, 0, 2);
  GameObject* halo = GameObject::Create("Halo", &root->GetTransform());
  halo->GetTransform().SetPosition({0, 1, 7.5f});
  auto* glow = halo->AddComponent<Glow>();
  glow->SetRadius(1.0f);
  glow->SetColor({0.4f, 0.8f, 1.0f, 0.8f});
  // A warm pool lying on the grass brightens it and keeps the grass under it.
  const Vec3 spot = Camera::Main()->WorldToScreenPoint({-3.5f, 0, 2});
  const Rgb before = At(spot.x, spot.y);
  GameObject* pool = GameObject::Create("Pool", &root->GetTransform());
  pool->GetTransform().SetPosition({-3.5f, 0, 2});
  pool->AddComponent<Glow>()->Read({{"flat", true}, {"radius", 1.2}, {"color", {1.0, 0.7, 0.4, 0.6}}});
  const int drawCalls = renderer->Stats().drawCalls;
  Frames(1);
  const Rgb lit = At(left.x, left.y);
  EXPECT_TRUE(lit.b > 100 && lit.b > lit.r) << lit;
  const Rgb warm = At(spot.x, spot.y);
  EXPECT_GT(warm.r, before.r + 40) << before << " then " << warm;
  EXPECT_GT(warm.g, before.g) << before << " then " << warm;
  // Both glows go in one batch.
  EXPECT_EQ(renderer->Stats().drawCalls, drawCalls + 1);
}

}  // namespace
}  // namespace reaper::test

/*
 * Writes a small PNG header into a temporary assets folder, points Resources at that folder and
 * checks how Util::SetSprite puts the picture on a UI Image or a world SpriteRenderer. The image
 * starts at 10 by 10 and the file claims 64 by 48, so its size shows whether the sprite's own size
 * was applied. Failed loads are checked through the captured log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/run/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Singleton.h"
#include "game/core/UtilText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

// The first 24 bytes of a PNG: signature, IHDR length and type, width, height.
void WritePngHeader(const std::filesystem::path& file, unsigned width, unsigned height) {
  std::filesystem::create_directories(file.parent_path());
  const unsigned char head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(head), sizeof(head));
  for (unsigned v : {width, height}) {
    // PNG stores integers with the high byte first, so the shifts give the same bytes on every
    // host: 64 becomes 00 00 00 40 in hex.
    const char be[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                        static_cast<char>(v)};
    out.write(be, 4);
  }
}

class UtilSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WritePngHeader(assets / "Atlas/UI/chest_16.png", 64, 48);
    Resources::SetRoot(assets.Path());
    image = engine.GetScene().CreateGameObject("icon")->AddComponent<Image>();
    image->GetRectTransform().SetSizeDelta(Vec2(10, 10));
  }
  // Runs before the members are destroyed, so the singletons go while the engine still exists; the
  // engine in turn goes before the asset folder, which is declared ahead of it.
  void TearDown() override { SingletonRegistry::DestroyAllForTests(); }
  test::TempDir assets;
  Engine engine;
  Image* image = nullptr;
};

TEST_F(UtilSpriteTest, SetsTheSpriteAndOptionallyItsSize) {
  Util::SetSprite(image, "chest_16", "UI", false);
  EXPECT_EQ(image->SpritePack(), "UI");
  EXPECT_EQ(image->SpriteName(), "chest_16");
  EXPECT_EQ(image->GetRectTransform().SizeDelta(), Vec2(10, 10));
  Util::SetSprite(image, "chest_16", "UI", true);
  EXPECT_EQ(image->GetRectTransform().SizeDelta(), Vec2(64, 48));
}

TEST_F(UtilSpriteTest, AMissingSpriteClearsTheImageWithBothLogLines) {
  // A sprite is set first, so the later HasSprite check proves that the failed load removed it.
  Util::SetSprite(image, "chest_16", "UI", false);
  test::LogCapture log;
  Util::SetSprite(image, "tip!03", "UI", true);
  EXPECT_FALSE(image->HasSprite());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/tip!03, failed!")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite is null UI/tip!03")) << log.Dump();
  Util::SetSprite(nullptr, "chest_16", "UI", true);  // no widget: nothing happens
}

TEST_F(UtilSpriteTest, WorldSpritesTakeTheSpriteButKeepTheirSize) {
  SpriteRenderer* renderer = engine.GetScene().CreateGameObject("coin")->AddComponent<SpriteRenderer>();
  renderer->SetSize(Vec2(2, 3));
  Util::SetSprite(renderer, "chest_16", "UI");
  ASSERT_NE(renderer->Sprite(), nullptr);
  EXPECT_EQ(renderer->Sprite()->path, "Atlas/UI/chest_16");
  EXPECT_EQ(renderer->Size(), Vec2(2, 3));

  test::LogCapture log;
  Util::SetSprite(renderer, "gone", "UI");
  EXPECT_EQ(renderer->Sprite(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/gone, failed!")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite is null UI/gone")) << log.Dump();
  // The cast gives the null pointer a type, which selects the SpriteRenderer overload.
  Util::SetSprite(static_cast<SpriteRenderer*>(nullptr), "chest_16", "UI");
}

}  // namespace
}  // namespace reaper

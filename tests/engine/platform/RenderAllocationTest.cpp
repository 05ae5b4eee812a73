#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "OffscreenFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounting.h"

namespace reaper::test {
namespace {

using RenderAllocation = OffscreenFixture;

void* volatile g_sink = nullptr;

TEST_F(RenderAllocation, SteadyFramesOfTheTestSceneAllocateNothing) {
  // The counter sees allocations at all.
  long probeAllocations = 0;
  {
    CountAllocations count;
    auto* probe = new std::vector<int>(64);
    g_sink = probe;
    probeAllocations = count.Count();
    delete probe;
  }
  ASSERT_EQ(probeAllocations, 2) << "the vector object and its elements";

  std::ifstream in(std::string(REAPER_TEST_ASSETS_DIR) + "/EngineTestScene.json");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  GameObject* root = engine->GetScene().Instantiate(Template("EngineTestScene", nlohmann::json::parse(text.str())));
  ASSERT_NE(root, nullptr);
  // A label whose number changes every frame, as the gold display does, with
  // digits the font has already baked.
  auto* title = root->GetTransform().Find("HUD/Panel/Title")->GetGameObject().GetComponent<Text>();
  ASSERT_NE(title, nullptr);
  title->SetText("0123456789");
  std::string value = "0000000000";
  value.reserve(16);

  // The first frames build textures, meshes and shader variants.
  for (int i = 0; i < 10; ++i) {
    engine->Step();
    backend->Present();
  }
  long allocations = 0;
  {
    CountAllocations count;
    for (int i = 0; i < 30; ++i) {
      value[static_cast<std::size_t>(i % 10)] = static_cast<char>('0' + i % 10);
      count.Pause();  // the label's own copy of its text is the game's, not the renderer's
      title->SetText(value);
      count.Resume();
      engine->Step();
      backend->Present();
    }
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0) << "frames of a scene that does not change its make-up must reuse their buffers";
  EXPECT_GT(renderer->Stats().uiGraphics, 5);
  EXPECT_GT(renderer->Stats().particles, 0);
}

}  // namespace
}  // namespace reaper::test

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>

#include "OffscreenFixture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

// Counts operator new calls while a test has counting on. The calls go on to
// the operator new this program would have used (the sanitizer's or the C++
// library's), so the counting changes nothing else; operator delete is left alone.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

using NewFn = void* (*)(std::size_t);
NewFn Next(const char* symbol) {
  static_assert(sizeof(void*) == sizeof(NewFn));
  void* f = dlsym(RTLD_NEXT, symbol);
  NewFn fn = nullptr;
  std::memcpy(&fn, &f, sizeof fn);
  return fn;
}
}  // namespace

void* operator new(std::size_t size) {
  static const NewFn next = Next("_Znwm");
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return next(size);
}
void* operator new[](std::size_t size) {
  static const NewFn next = Next("_Znam");
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  return next(size);
}

namespace reaper::test {
namespace {

using RenderAllocation = OffscreenFixture;

void* volatile g_sink = nullptr;

TEST_F(RenderAllocation, SteadyFramesOfTheTestSceneAllocateNothing) {
  // The counter sees allocations at all.
  g_allocations = 0;
  g_counting = true;
  auto* probe = new std::vector<int>(64);
  g_sink = probe;
  g_counting = false;
  delete probe;
  ASSERT_EQ(g_allocations.load(), 2) << "the vector object and its elements";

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
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 30; ++i) {
    value[static_cast<std::size_t>(i % 10)] = static_cast<char>('0' + i % 10);
    g_counting = false;  // the label's own copy of its text is the game's, not the renderer's
    title->SetText(value);
    g_counting = true;
    engine->Step();
    backend->Present();
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0) << "frames of a scene that does not change its make-up must reuse their buffers";
  EXPECT_GT(renderer->Stats().uiGraphics, 5);
  EXPECT_GT(renderer->Stats().particles, 0);
}

}  // namespace
}  // namespace reaper::test

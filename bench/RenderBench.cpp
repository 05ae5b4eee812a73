// One offscreen frame of the engine test scene at the phone size, and the
// glyph layout of a screen full of text (no drawing): time per pass and heap
// allocations per pass in steady state.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "bench/BenchOffscreen.h"
#include "engine/anim/AnimComponents.h"
#include "engine/render/Font.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/run/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiComponents.h"

namespace reaper {
namespace {

// Engine step (scene, layout, drawing) plus glFinish, so the software
// rasteriser's work is inside the measured time. Argument: multisample count
// (0 as offscreen pictures, 4 as the window).
void BM_OffscreenFrameTestScene(benchmark::State& state) {
  Resources::SetRoot(REAPER_ASSETS_DIR);
  RegisterUiComponents();
  RegisterRenderComponents();
  RegisterAnimComponents();
  Engine engine;
  auto backend = MakePhoneOffscreen(state);
  if (!backend) return;
  backend->Attach(engine);
  backend->GetRenderer()->SetMultisample(static_cast<int>(state.range(0)));
  std::ifstream in(std::string(REAPER_ASSETS_DIR) + "/../tests/assets/EngineTestScene.json");
  std::stringstream text;
  text << in.rdbuf();
  engine.GetScene().Instantiate(Template("EngineTestScene", nlohmann::json::parse(text.str(), nullptr, false)));
  for (int i = 0; i < 10; ++i) engine.Step();
  glFinish();
  AllocationCounter allocs;
  for (auto _ : state) {
    engine.Step();
    backend->Present();
    glFinish();
  }
  state.counters["allocs/iter"] = allocs.PerIteration(state);
  const RenderStats& s = backend->GetRenderer()->Stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["uiGraphics"] = s.uiGraphics;
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  backend.reset();
}
BENCHMARK(BM_OffscreenFrameTestScene)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 60 labels of a HUD-like screen (numbers, short words, a wrapped
// description, a Chinese line) laid out at their sizes, as a frame does.
void BM_TextLayoutScreen(benchmark::State& state) {
  Font& font = Font::Default();
  const std::string labels[] = {
      "1.25M",
      "Level 12",
      "Upgrade",
      "Hire",
      "Speed",
      "Capacity",
      "Free",
      "x2 gold for 5:00",
      "Collect your offline earnings: the reapers kept working while you were away.",
      "\xE9\x87\x91\xE5\xB8\x81\xE4\xB8\x8D\xE8\xB6\xB3",  // 金币不足
  };
  TextLayout layout;
  TextLayoutOptions o;
  o.alignH = TextAlignH::Center;
  o.alignV = TextAlignV::Middle;
  // Warm the glyph cache: a steady frame only meets letters already baked.
  for (const auto& l : labels) layout.Build(font, l, o, 0, 0, 300, 80);
  std::size_t glyphs = 0;
  AllocationCounter allocs;
  for (auto _ : state) {
    glyphs = 0;
    for (int i = 0; i < 60; ++i) {
      const std::string& l = labels[static_cast<std::size_t>(i) % std::size(labels)];
      o.fontSize = static_cast<float>(24 + (i % 4) * 8);
      layout.Build(font, l, o, 0, 0, 300, 80);
      glyphs += layout.Glyphs().size();
    }
    benchmark::DoNotOptimize(glyphs);
  }
  state.counters["allocs/iter"] = allocs.PerIteration(state);
  state.counters["glyphs"] = static_cast<double>(glyphs);
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_TextLayoutScreen);

}  // namespace
}  // namespace reaper

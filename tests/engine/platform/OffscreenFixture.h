#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/platform/Backend.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/run/Engine.h"
#include "engine/run/Screen.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiComponents.h"

namespace reaper::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// Whether EGL can be brought up at all; the offscreen tests skip only then.
// Tries what the backend tries: Mesa's surfaceless platform, then the default display.
inline bool EglUsable(std::string& why) {
  EGLint major = 0, minor = 0;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) {
      eglTerminate(d);
      eglReleaseThread();
      return true;
    }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) {
    eglTerminate(d);
    eglReleaseThread();
    return true;
  }
  why = "EGL cannot initialise on this machine (neither Mesa's surfaceless platform nor a default display)";
  return false;
}

// An engine drawn by the offscreen backend at a small phone-shaped size, with
// the sprites of the game's assets folder.
class OffscreenFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 375;
  static constexpr int kHeight = 667;

  void SetUp() override {
    std::string why;
    if (!EglUsable(why)) GTEST_SKIP() << why;
    Resources::SetRoot(REAPER_ASSETS_DIR);
    RegisterUiComponents();
    RegisterRenderComponents();
    RegisterAnimComponents();
    engine = std::make_unique<Engine>();
    BackendOptions options;
    options.kind = BackendKind::Offscreen;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    backend = CreateOffscreenBackend(options, error);
    ASSERT_TRUE(backend) << "EGL works but the offscreen backend does not: " << error;
    backend->Attach(*engine);
    renderer = backend->GetRenderer();
    ASSERT_NE(renderer, nullptr);
  }

  void TearDown() override {
    // REAPER_TEST_SHOTS=DIR keeps each test's last frame as DIR/<test>.png,
    // for a person to look at what the pixel checks checked.
    if (const char* dir = std::getenv("REAPER_TEST_SHOTS"); dir && *dir && backend && width > 0) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      (void)backend->SaveScreenshot(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + ".png");
    }
    backend.reset();  // the renderer leaves the engine before it goes
    engine.reset();
  }

  // Steps frames and reads the last one back.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine->Step();
      backend->Present();
    }
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
    ASSERT_EQ(w, Screen::Width());
    ASSERT_EQ(h, Screen::Height());
    width = w;
    height = h;
  }

  // The pixel at screen coordinates (origin bottom-left, as Input and the camera use).
  Rgb At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, width - 1);
    const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
    const std::uint8_t* p =
        pixels.data() +
        (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 4;
    return {p[0], p[1], p[2]};
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Backend> backend;
  Renderer* renderer = nullptr;
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline bool Near(const Rgb& c, int r, int g, int b, int tolerance = 4) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

// Expects a pixel within `tolerance` of (r, g, b) and prints it when not.
#define EXPECT_COLOR(pixel, r, g, b, tolerance)                                                  \
  do {                                                                                           \
    const ::reaper::test::Rgb seen_ = (pixel);                                                   \
    EXPECT_TRUE(::reaper::test::Near(seen_, r, g, b, tolerance))                                 \
        << #pixel << " is " << seen_ << ", expected rgb(" << r << ", " << g << ", " << b << ")"; \
  } while (false)

}  // namespace reaper::test

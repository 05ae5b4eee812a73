/*
 * Runs the SDL window backend against a private X server and checks what it draws, how it turns
 * SDL events into engine input, and how it falls back when there is no display. The fixture starts
 * the server, points DISPLAY at it, then creates an engine, a backend and one camera whose clear
 * colour fills the picture. Tests push made-up events into SDL's queue and run a frame, which
 * polls them, steps the engine and presents. They then read Input, Screen or pixels. Where no X
 * server can be started, the fixture's tests skip.
 */
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Backend.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Renderer.h"
#include "engine/run/Engine.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper::test {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer getenv returned. An empty
    // old_ means the variable was not set, so the destructor removes it again.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable for the scope instead of setting it.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// An X server of our own on a free display number (Xvfb picks it and tells
// us through -displayfd); stopped when the object goes away.
class Xvfb {
 public:
  Xvfb() {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string binary;
    // The loop does not stop at a match, so the last executable candidate wins: /usr/local/bin is
    // taken when both exist.
    for (const char* c : candidates)
      if (access(c, X_OK) == 0) binary = c;
    if (binary.empty()) {
      why_ = "Xvfb is not installed";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      why_ = "no pipe for Xvfb";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // The child keeps only the write end. It survives exec under the same descriptor number,
      // which is why that number can be passed as text after -displayfd.
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) {
        dup2(devnull, 1);
        dup2(devnull, 2);
      }
      execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1400x24", "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
      // the stdio buffers the child copied from the test program.
      _exit(127);
    }
    // The parent must drop its write end: with it open, a child that died would never give end of
    // file, and the loop below would sit out its whole timeout.
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      why_ = "cannot start Xvfb";
      return;
    }
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads byte by byte until a newline, end of file or an error. The ten seconds apply to each
    // wait for a byte, not to the whole number. Bytes "7" and "\n" give the display ":7".
    while (poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    // The child may still be running here; pid_ stays set, so the destructor stops it.
    if (number.empty()) {
      why_ = "Xvfb did not report a display";
      return;
    }
    display_ = ":" + number;
  }
  ~Xvfb() {
    // pid_ is -1 if no child was started, and kill(-1) would signal every process this user may
    // signal. waitpid then reaps the child so that no zombie stays behind.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Running() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }
  const std::string& Why() const { return why_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string why_;
};

TEST(CreateBackend, WithoutADisplayTheWindowFallsBackToHeadlessAndSaysWhy) {
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  // The capture has to exist before CreateBackend runs, since the warning is logged during that
  // call.
  LogCapture log;
  BackendOptions options;
  options.kind = BackendKind::Window;
  auto backend = CreateBackend(options);
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->Kind(), BackendKind::Headless);
  EXPECT_FALSE(backend->RealTime());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the window backend cannot start: no display")) << log.Dump();
}

// gtest builds a new fixture for each test, so each gets its own X server and screenshot folder.
// xvfb is declared first and so destroyed last, after whatever is still connected to it.
class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // gtest still calls TearDown after a skip; resetting the empty members there does nothing.
    if (!xvfb.Running()) GTEST_SKIP() << "no X server for the window test: " << xvfb.Why();
    // Must come before the backend is created, because SDL reads DISPLAY when it opens its video
    // driver.
    env.emplace("DISPLAY", xvfb.Display().c_str());
    engine = std::make_unique<Engine>();
    BackendOptions options;
    options.kind = BackendKind::Window;
    options.width = 300;
    options.height = 500;
    options.screenshotDir = shots.Path();
    std::string error;
    backend = CreateWindowBackend(options, error);
    ASSERT_TRUE(backend) << error;
    backend->Attach(*engine);
    GameObject* cam = engine->GetScene().CreateGameObject("Camera");
    cam->AddComponent<Camera>()->SetClearColor({0.0f, 0.5f, 1.0f, 1.0f});
  }
  void TearDown() override {
    // Reverse order of SetUp: the backend goes before the engine it is attached to, and DISPLAY is
    // put back last.
    backend.reset();
    engine.reset();
    env.reset();
  }

  void Frame() {
    backend->PollEvents(*engine);
    engine->Step();
    backend->Present();
  }
  // SDL copies the event into its queue, so callers may change and push the same variable again. A
  // result of 0 means an event filter dropped it, which fails here too.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Builds a left button event at window coordinates, with y counted from the top. `which` names
  // the device; SDL_TOUCH_MOUSEID marks a mouse event SDL derived from a touch.
  static SDL_Event Mouse(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  Xvfb xvfb;
  TempDir shots;
  std::optional<ScopedEnv> env;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Backend> backend;
};

TEST_F(WindowBackendTest, OpensDrawsAndPresentsFrames) {
  EXPECT_EQ(backend->Kind(), BackendKind::Window);
  EXPECT_TRUE(backend->RealTime());
  EXPECT_EQ(Screen::Width(), 300);
  EXPECT_EQ(Screen::Height(), 500);
  for (int i = 0; i < 5; ++i) Frame();
  // The frame goes straight onto the window's back buffer: read it there
  // before it is presented.
  backend->PollEvents(*engine);
  engine->Step();
  EXPECT_TRUE(backend->GetRenderer()->DrawsToScreen());
  EXPECT_EQ(backend->GetRenderer()->Multisample(), 4) << "the window smooths edges";
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(backend->GetRenderer()->ReadPixels(rgba, w, h));
  ASSERT_EQ(w, 300);
  ASSERT_EQ(h, 500);
  // Four bytes per pixel: (250 * 300 + 150) * 4 = 300600 is the red byte of the centre pixel. The
  // clear colour (0, 0.5, 1) comes out near 0, 128, 255.
  const std::size_t middle = (250u * 300u + 150u) * 4u;
  EXPECT_NEAR(rgba[middle + 0], 0, 2);
  EXPECT_NEAR(rgba[middle + 1], 128, 2);
  EXPECT_NEAR(rgba[middle + 2], 255, 2);
  backend->Present();
}

TEST_F(WindowBackendTest, AWindowThatKeepsItsLastFrameCopiesItOntoTheScreen) {
  // The backend from SetUp is dropped first; the engine and its camera stay and are attached to
  // the new one.
  backend.reset();
  BackendOptions options;
  options.kind = BackendKind::Window;
  options.width = 300;
  options.height = 500;
  options.keepsLastFrame = true;  // a screenshot is taken after the run
  std::string error;
  backend = CreateWindowBackend(options, error);
  ASSERT_TRUE(backend) << error;
  backend->Attach(*engine);
  EXPECT_FALSE(backend->GetRenderer()->DrawsToScreen());
  for (int i = 0; i < 3; ++i) Frame();
  // After the swap the frame is still there to read.
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(backend->GetRenderer()->ReadPixels(rgba, w, h));
  ASSERT_EQ(w, 300);
  ASSERT_EQ(h, 500);
  EXPECT_NEAR(rgba[0], 0, 2);
  EXPECT_NEAR(rgba[1], 128, 2);
  EXPECT_NEAR(rgba[2], 255, 2);
  // What Present copies into the window's back buffer is that same frame.
  backend->GetRenderer()->BlitToDefault(300, 500);
  // Framebuffer 0 is the window's own, so glReadPixels sees what was copied there and not the
  // renderer's frame.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::uint8_t shown[4] = {};
  glReadPixels(150, 250, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
  EXPECT_NEAR(shown[0], 0, 2);
  EXPECT_NEAR(shown[1], 128, 2);
  EXPECT_NEAR(shown[2], 255, 2);
}

TEST_F(WindowBackendTest, MouseIsTouchZeroWithYUpAndTouchMiceAreIgnored) {
  Frame();
  // A mouse made up by SDL from a touch must not press a second time.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 50, 60));
  Frame();
  EXPECT_FALSE(Input::PointerDown());

  Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, 30, 100));
  Frame();
  ASSERT_TRUE(Input::PointerDown());
  ASSERT_GE(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // Window y grows downwards; ours grows upwards from the bottom edge.
  EXPECT_FLOAT_EQ(Input::PointerPosition().x, 30.0f);
  // 500 - 100 = 400.
  EXPECT_FLOAT_EQ(Input::PointerPosition().y, 400.0f);

  Push(Mouse(SDL_MOUSEBUTTONUP, 0, 30, 100));
  Frame();
  EXPECT_TRUE(Input::PointerUp());
}

TEST_F(WindowBackendTest, FingersWheelFocusScreenshotAndClose) {
  Frame();
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 4242;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(wheel);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  // On a touch screen the first finger is the pointer that taps and pans.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "the first finger is the primary pointer";
  EXPECT_TRUE(Input::PointerDown());
  // Finger positions are fractions of the window: 0.5 * 300 = 150, and with y turned over (1 -
  // 0.25) * 500 = 375.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 150.0f);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 375.0f);
  EXPECT_FLOAT_EQ(Input::ZoomDelta(), 2.0f);

  // A mouse pressed while the finger holds the pointer does not take it over;
  // a second finger comes next, for the pinch.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, 30, 100));
  // Copied from the first finger, so it keeps type and y; only the id and x differ.
  SDL_Event second = finger;
  second.tfinger.fingerId = 4343;
  second.tfinger.x = 0.25f;
  Push(second);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 150.0f) << "the mouse moved the finger's pointer";
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // The copy carries the first finger's id, which ties this release to that press.
  SDL_Event up = finger;
  up.type = SDL_FINGERUP;
  Push(up);
  Push(Mouse(SDL_MOUSEBUTTONUP, 0, 30, 100));
  Frame();
  EXPECT_TRUE(Input::PointerUp());

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  Frame();
  EXPECT_FALSE(engine->HasFocus());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(focus);
  Frame();
  EXPECT_TRUE(engine->HasFocus());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F12;
  Push(key);
  Frame();
  int pngs = 0;
  std::filesystem::path shot;
  for (const auto& entry : std::filesystem::directory_iterator(shots.Path()))
    if (entry.path().extension() == ".png" && entry.file_size() > 0) {
      ++pngs;
      shot = entry.path();
    }
  ASSERT_EQ(pngs, 1) << "F12 writes one screenshot into the save folder";
  // Taken before the frame was presented, so it holds the frame drawn.
  std::string error;
  const std::optional<Bitmap> picture = Bitmap::LoadPng(shot, error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(picture->width, 300);
  // The middle row is the same whether rows run from the top or the bottom.
  const std::size_t middle = (static_cast<std::size_t>(picture->height / 2) * 300u + 150u) * 4u;
  EXPECT_NEAR(picture->pixels[middle + 0], 0, 2);
  EXPECT_NEAR(picture->pixels[middle + 1], 128, 2);
  EXPECT_NEAR(picture->pixels[middle + 2], 255, 2);

  // Checked first, so that the quit seen below can only come from the pushed event.
  EXPECT_FALSE(engine->QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  backend->PollEvents(*engine);
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace reaper::test

namespace reaper::test {
namespace {

TEST_F(WindowBackendTest, FingersHeldWhenFocusIsLostFreeTheirSlots) {
  // Focus goes while every tracked finger is down; their ups never arrive.
  Frame();
  for (int i = 0; i < Input::kMaxTouches - 1; ++i) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    // Distinct ids make these separate fingers and not repeats of one.
    down.tfinger.fingerId = 100 + i;
    down.tfinger.x = 0.1f * static_cast<float>(i);
    down.tfinger.y = 0.5f;
    Push(down);
  }
  Frame();
  ASSERT_EQ(Input::TouchCount(), Input::kMaxTouches - 1);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  Frame();
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(focus);
  Frame();
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  // Back in the game, a new finger is heard.
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.fingerId = 7;
  down.tfinger.x = 0.5f;
  down.tfinger.y = 0.5f;
  Push(down);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(WindowBackendTest, ResizeAndFullScreenChangeTheScreenAndTheFrame) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  // A resize reaches the engine through later X events, so this runs up to 100 frames with 5 ms
  // between them and stops once the size matches. It draws nothing if the size is already right.
  const auto waitFor = [&](int w, int h) {
    for (int i = 0; i < 100 && (Screen::Width() != w || Screen::Height() != h); ++i) {
      Frame();
      SDL_Delay(5);
    }
    return Screen::Width() == w && Screen::Height() == h;
  };
  SDL_SetWindowSize(window, 240, 360);
  ASSERT_TRUE(waitFor(240, 360)) << Screen::Width() << "x" << Screen::Height();
  Frame();
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(backend->GetRenderer()->ReadPixels(rgba, w, h));
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 360);

  // F11 fills the (800 x 1400) X screen; Alt+Enter leaves full screen.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  Push(key);
  EXPECT_TRUE(waitFor(800, 1400)) << Screen::Width() << "x" << Screen::Height();
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  key.key.keysym.sym = SDLK_RETURN;
  // The same event is reused with Return and left Alt; its type is still key down.
  key.key.keysym.mod = KMOD_LALT;
  Push(key);
  Frame();
  // Without a window manager X does not give the old size back, so only
  // the mode is checked on the way out.
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
}

}  // namespace
}  // namespace reaper::test

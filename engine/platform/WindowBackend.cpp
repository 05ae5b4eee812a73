#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioOutput.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FingerSlots.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Renderer.h"
#include "engine/run/Engine.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"

namespace reaper {
namespace {

// Smooth mesh edges in the window; the offscreen pictures stay exact.
constexpr int kWindowSamples = 4;

// A desktop window with an OpenGL ES 3 context. Frames are drawn into the
// renderer's frame buffer and copied to the window on Present, so a
// screenshot reads the same picture the player saw.
class WindowBackend final : public Backend {
 public:
  ~WindowBackend() override {
    Clipboard::SetPlatform({});
    audio_.reset();
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    renderer_.reset();  // GL objects go while the context is current
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Init(const BackendOptions& options, std::string& error) {
    screenshotDir_ = options.screenshotDir;
    // Touches come as finger events; the mouse events SDL makes up from them
    // carry SDL_TOUCH_MOUSEID and are skipped below. No fake touches from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL cannot start its video subsystem: ") + SDL_GetError();
      return false;
    }
    videoStarted_ = true;
    Clipboard::SetPlatform({[](std::string_view text) { return SDL_SetClipboardText(std::string(text).c_str()) == 0; },
                            []() -> std::optional<std::string> {
                              char* text = SDL_GetClipboardText();
                              if (!text) return std::nullopt;
                              std::string out(text);
                              SDL_free(text);
                              if (out.empty()) return std::nullopt;
                              return out;
                            }});
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // depth lives in the renderer's own frame buffer

    int width = options.width > 0 ? options.width : 750;
    int height = options.height > 0 ? options.height : 1334;
    // A phone-shaped window taller than the desktop is shrunk to fit, keeping its shape.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      const double fit = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
      width = static_cast<int>(width * fit);
      height = static_cast<int>(height * fit);
    }
    window_ = SDL_CreateWindow("Reaper Row", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      error = std::string("SDL cannot open a window with OpenGL ES 3: ") + SDL_GetError();
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("SDL cannot create an OpenGL ES 3 context: ") + SDL_GetError();
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    vsync_ = options.vsync;
    swapInterval_ = options.vsync ? 1 : 0;
    if (SDL_GL_SetSwapInterval(swapInterval_) != 0 && options.vsync)
      Log::Info(std::string("vsync is not available: ") + SDL_GetError());
    screenSaverOff_ = !SDL_IsScreenSaverEnabled();
    renderer_ = Renderer::Create(error);
    if (!renderer_) return false;
    renderer_->SetMultisample(kWindowSamples);
    renderer_->SetMultisampleAtFullScaleOnly(true);  // a world scaled down for time has none to spare
    renderer_->SetDrawsToScreen(!options.keepsLastFrame);
    renderer_->SetAdaptiveScale(true);  // the world's resolution follows the frame time
    audio_ = CreateSdlAudioOutput();    // the game runs silent without one
    UpdateScreenSize();
    Log::Info("window " + std::to_string(width) + "x" + std::to_string(height) + " opened, drawing " +
              std::to_string(drawableW_) + "x" + std::to_string(drawableH_) + " pixels");
    return true;
  }

  BackendKind Kind() const override { return BackendKind::Window; }
  void Attach(Engine& engine) override {
    UpdateScreenSize();
    renderer_->Attach(engine);
  }

  void PollEvents(Engine& engine) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(engine, e);
    // The game asks for a screen that never dims while it runs.
    const bool keepAwake = Screen::SleepTimeout() < 0;
    if (keepAwake != screenSaverOff_) {
      screenSaverOff_ = keepAwake;
      if (keepAwake)
        SDL_DisableScreenSaver();
      else
        SDL_EnableScreenSaver();
    }
  }

  void Present() override {
    renderer_->BlitToDefault(drawableW_, drawableH_);
    if (!pendingScreenshot_.empty()) {
      Screenshot::Save(renderer_.get(), pendingScreenshot_);
      pendingScreenshot_.clear();
    }
    // Vertical blanks per frame as the game set them, unless vsync was turned off for the run.
    const int interval = vsync_ ? (Screen::VSyncCount() > 0 ? 1 : 0) : 0;
    if (interval != swapInterval_) {
      swapInterval_ = interval;
      SDL_GL_SetSwapInterval(interval);
    }
    SDL_GL_SwapWindow(window_);
    if (audio_) audio_->Pump(AudioMixer::Default());
  }

  bool SaveScreenshot(const std::filesystem::path& file) override { return Screenshot::Save(renderer_.get(), file); }
  bool RealTime() const override { return true; }
  Renderer* GetRenderer() override { return renderer_.get(); }

 private:
  void UpdateScreenSize() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) SDL_GetWindowSize(window_, &drawableW_, &drawableH_);
    Screen::SetSize(drawableW_, drawableH_);
  }

  // Window points (origin top-left) to drawable pixels with the origin at
  // the bottom-left, as Input wants them.
  Vec2 ToScreen(int x, int y) const {
    const float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / static_cast<float>(windowW_) : 1.0f;
    const float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / static_cast<float>(windowH_) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(drawableH_) - static_cast<float>(y) * sy};
  }

  void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
    UpdateScreenSize();
  }

  void Handle(Engine& engine, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        engine.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            engine.RequestQuit();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::FeedCancelAll();
            // Their ups may never come to us: held slots would stay taken
            // and, once all of them are, no finger would be heard again.
            fingers_.ReleaseAll();
            mouseDown_ = false;
            engine.SetFocus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.SetFocus(true);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        const SDL_Keycode key = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) ToggleFullscreen();
        // Taken from the next frame, before it is presented: the screen's
        // back buffer holds a frame only until the swap.
        if (key == SDLK_F12) pendingScreenshot_ = Screenshot::NextPath(screenshotDir_);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        // While a finger is the primary pointer the mouse waits its turn.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            !fingers_.FingerHoldsPointer()) {
          mouseDown_ = true;
          Input::FeedPointerDown(0, ToScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          Input::FeedPointerUp(0, ToScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !fingers_.FingerHoldsPointer())
          Input::FeedPointerMove(0, ToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0)
          Input::FeedZoom(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const int slot = fingers_.Slot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN, mouseDown_);
        if (slot < 0) break;
        // Finger positions are fractions of the window, top-left origin.
        const Vec2 p{e.tfinger.x * static_cast<float>(drawableW_),
                     (1.0f - e.tfinger.y) * static_cast<float>(drawableH_)};
        if (e.type == SDL_FINGERDOWN) {
          Input::FeedPointerDown(slot, p);
        } else if (e.type == SDL_FINGERMOTION) {
          Input::FeedPointerMove(slot, p);
        } else {
          Input::FeedPointerUp(slot, p);
          fingers_.Release(slot);
        }
        break;
      }
      default:
        break;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = true;
  int swapInterval_ = -1;
  bool screenSaverOff_ = false;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioOutput> audio_;
  std::filesystem::path screenshotDir_;
  std::filesystem::path pendingScreenshot_;  // F12 pressed: saved at the next Present
  int drawableW_ = 0, drawableH_ = 0;
  int windowW_ = 0, windowH_ = 0;
  FingerSlots<SDL_FingerID> fingers_;
  bool mouseDown_ = false;  // the left button holds touch 0
};

}  // namespace

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error) {
  if (!DisplayAvailable()) {
    error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset)";
    return nullptr;
  }
  auto backend = std::make_unique<WindowBackend>();
  if (!backend->Init(options, error)) return nullptr;
  return backend;
}

}  // namespace reaper

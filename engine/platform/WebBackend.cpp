#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/platform/AudioOutput.h"
#include "engine/platform/Backend.h"
#include "engine/platform/FingerSlots.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Renderer.h"
#include "engine/run/Engine.h"
#include "engine/run/FramePacer.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/store/PrefStore.h"

namespace reaper {
namespace {

// The page's one canvas (see the web folder's index.html).
constexpr const char* kCanvas = "#canvas";
// Smooth mesh edges as in the desktop window, while the world is drawn at
// full resolution (below it the renderer leaves them out).
constexpr int kWebSamples = 4;
// Phones report ratios of 3 and more; drawing past 2 costs frames and shows nothing more.
constexpr double kMostPixelRatio = 2.0;

// Writes the save folder's files into the browser's IndexedDB. The folder is
// mounted and read back by the page before the game starts; this runs after
// every save, and the page counts the finished writes (window.reaperSaves) so
// whoever waits for a save can see it landed. The write finishes after the
// save point returns, so a page closed at once loses it: the store's copy in
// localStorage (BrowserStorage.h), written before, is what survives then.
// clang-format off
void SyncSaveFolder() {
  EM_ASM({
    if (typeof FS === 'undefined' || !Module.reaperSaveMounted) return;
    // Saves close together (the game flushes twice at one save point) share
    // writes: one in flight, at most one more after it with the newest files.
    if (Module.reaperSyncing) {
      Module.reaperSyncAgain = true;
      return;
    }
    var sync = function() {
      Module.reaperSyncing = true;
      Module.reaperSyncAgain = false;
      FS.syncfs(
          false, function(err) {
            Module.reaperSyncing = false;
            if (err) console.error('reaper-row: the save could not be written to IndexedDB: ' + err);
            if (Module.reaperSyncAgain) {
              sync();
            } else if (!err) {
              window.reaperSaves = (window.reaperSaves || 0) + 1;
            }
          });
    };
    sync();
  });
}
// clang-format on

// One edge of the page's safe area over the canvas (index.html's
// reaperSafeArea: left, top, right, bottom; CSS pixels), 0 on a page without it.
// clang-format off
EM_JS(double, reaper_safe_area_inset, (int edge), {
  var insets = window.reaperSafeArea ? window.reaperSafeArea() : null;
  return insets ? Number(insets[edge]) : 0;
});
// clang-format on

// The game in a browser tab: a WebGL 2 context on the page's canvas, frames on
// the browser's animation frames, touches, mouse and wheel from html5.h. A tab
// that is hidden (switched away, screen off, closed) is the game losing focus,
// which is where it saves; the save folder then goes to IndexedDB.
class WebBackend final : public Backend {
 public:
  ~WebBackend() override {
    if (current_ == this) current_ = nullptr;
    PrefStore::Current().SetAfterFlush(nullptr);
    audio_.reset();
    if (context_ > 0) emscripten_webgl_make_context_current(context_);
    renderer_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
  }

  bool Init(const BackendOptions& options, std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = false;  // depth lives in the renderer's own frame buffer
    attrs.stencil = false;
    attrs.antialias = false;
    // Screenshots read the renderer's frame buffer, not the canvas.
    attrs.preserveDrawingBuffer = false;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
      error = "the browser gives no WebGL 2 context (error " + std::to_string(static_cast<long>(context_)) + ")";
      return false;
    }
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
      error = "the WebGL 2 context cannot be made current";
      return false;
    }
    renderer_ = Renderer::Create(error);
    if (!renderer_) return false;
    renderer_->SetMultisample(kWebSamples);
    renderer_->SetMultisampleAtFullScaleOnly(true);  // a world scaled down for time has none to spare
    renderer_->SetDrawsToScreen(!options.keepsLastFrame);
    renderer_->SetAdaptiveScale(true);  // the world's resolution follows the frame time
    UpdateScreenSize();
    ListenToThePage();
    PrefStore::Current().SetAfterFlush(SyncSaveFolder);
    audio_ = CreateWebAudioOutput();  // the game runs silent without one
    Log::Info("canvas drawing " + std::to_string(drawW_) + "x" + std::to_string(drawH_) + " pixels");
    return true;
  }

  BackendKind Kind() const override { return BackendKind::Web; }
  void Attach(Engine& engine) override {
    engine_ = &engine;
    UpdateScreenSize();
    renderer_->Attach(engine);
  }

  void PollEvents(Engine&) override {
    // Events come as the browser delivers them, between animation frames;
    // only the canvas size is looked at here, since CSS may change it any
    // time, and the pixel ratio, which changes with no resize (a zoom, a
    // window moved to another screen).
    if (sizeDirty_ || emscripten_get_device_pixel_ratio() != pixelRatio_) UpdateScreenSize();
  }

  // The page is going away (closed, reloaded, navigated from): the same save
  // as a hidden tab, for a page that goes without being hidden first.
  static void OnPageHide() {
    if (current_) current_->LoseFocus();
  }

  void Present() override {
    // The browser shows the canvas when the animation frame returns.
    renderer_->BlitToDefault(drawW_, drawH_);
    if (audio_) audio_->Pump(AudioMixer::Default());
  }

  bool SaveScreenshot(const std::filesystem::path& file) override { return Screenshot::Save(renderer_.get(), file); }
  bool RealTime() const override { return true; }
  Renderer* GetRenderer() override { return renderer_.get(); }

  bool DriveFrames(FrameFunction frame) override {
    frame_ = std::move(frame);
    emscripten_request_animation_frame_loop(&WebBackend::OnAnimationFrame, this);
    return true;
  }

 private:
  static EM_BOOL OnAnimationFrame(double timeMs, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    // The first frame (and the first after the tab was hidden) is one step.
    const double seconds = self->lastFrameMs_ < 0.0 ? Engine::kFixedStep : (timeMs - self->lastFrameMs_) / 1000.0;
    self->lastFrameMs_ = timeMs;
    if (!self->frame_ || !self->frame_(self->pacer_.Steps(seconds))) {
      Log::Info("the frame loop stopped");
      return EM_FALSE;
    }
    if (!self->firstFrameShown_) {
      self->firstFrameShown_ = true;
      EM_ASM({
        window.reaperFirstFrameMs = performance.now();
        document.body.setAttribute('data-first-frame', '1');
      });
    }
    return EM_TRUE;
  }

  void UpdateScreenSize() {
    sizeDirty_ = false;
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    pixelRatio_ = emscripten_get_device_pixel_ratio();
    const double ratio = std::clamp(pixelRatio_, 1.0, kMostPixelRatio);
    int w = static_cast<int>(std::lround(cssW * ratio));
    int h = static_cast<int>(std::lround(cssH * ratio));
    if (w <= 0 || h <= 0) {  // not laid out yet: the phone shape the game is made for
      w = 750;
      h = 1334;
    }
    if (w != drawW_ || h != drawH_) emscripten_set_canvas_element_size(kCanvas, w, h);
    drawW_ = w;
    drawH_ = h;
    cssW_ = cssW > 0.0 ? cssW : w;
    cssH_ = cssH > 0.0 ? cssH : h;
    Screen::SetSize(drawW_, drawH_);
    // The page's safe-area insets (reaperSafeArea in index.html, CSS pixels
    // over the canvas), in drawing pixels.
    std::array<double, 4> insets{};
    for (int edge = 0; edge < 4; ++edge) insets[static_cast<std::size_t>(edge)] = reaper_safe_area_inset(edge);
    const double sx = static_cast<double>(drawW_) / cssW_;
    const double sy = static_cast<double>(drawH_) / cssH_;
    Screen::SetSafeArea(insets[0] * sx, insets[1] * sy, insets[2] * sx, insets[3] * sy);
  }

  // Canvas CSS pixels (origin top-left) to drawing pixels with the origin at
  // the bottom-left, as Input wants them.
  Vec2 ToScreen(long x, long y) const {
    const double sx = static_cast<double>(drawW_) / cssW_;
    const double sy = static_cast<double>(drawH_) / cssH_;
    return {static_cast<float>(static_cast<double>(x) * sx),
            static_cast<float>(static_cast<double>(drawH_) - static_cast<double>(y) * sy)};
  }

  void ListenToThePage() {
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebBackend::OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &WebBackend::OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, &WebBackend::OnWheel);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebBackend::OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebBackend::OnVisibility);
    current_ = this;
    EM_ASM({
      window.addEventListener(
          'pagehide', function() { Module.ccall('reaper_page_hide', null, [], []); });
    });
  }

  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const int slot = self->fingers_.Slot(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART, self->mouseDown_);
      if (slot < 0) continue;
      const Vec2 p = self->ToScreen(t.targetX, t.targetY);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        Input::FeedPointerDown(slot, p);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        Input::FeedPointerMove(slot, p);
      } else {
        // A canceled touch (the browser took the gesture) ends where it was;
        // the frame sees it lifted, which is what a player saw happen.
        Input::FeedPointerUp(slot, p);
        self->fingers_.Release(slot);
      }
    }
    // Handled: no mouse events are made up from the touches, and the page does not scroll or zoom.
    return EM_TRUE;
  }

  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    // Positions relative to the canvas even for the document's mouse-up,
    // which catches a release outside the canvas.
    const long x = type == EMSCRIPTEN_EVENT_MOUSEUP ? e->clientX - self->CanvasLeft() : e->targetX;
    const long y = type == EMSCRIPTEN_EVENT_MOUSEUP ? e->clientY - self->CanvasTop() : e->targetY;
    const Vec2 p = self->ToScreen(x, y);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (self->fingers_.FingerHoldsPointer()) return EM_TRUE;  // a finger is the primary pointer now
        self->mouseDown_ = true;
        Input::FeedPointerDown(0, p);
        break;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (!self->mouseDown_) return EM_FALSE;
        self->mouseDown_ = false;
        Input::FeedPointerUp(0, p);
        break;
      default:
        if (self->fingers_.FingerHoldsPointer()) return EM_TRUE;
        Input::FeedPointerMove(0, p);
        break;
    }
    return EM_TRUE;
  }

  static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    if (e->deltaY == 0.0) return EM_TRUE;
    // One notch: about 100 CSS pixels, 3 lines or one page, whatever the
    // browser reports in; scrolling down zooms out as on the desktop.
    double notches = e->deltaY;
    if (e->deltaMode == DOM_DELTA_PIXEL) notches /= 100.0;
    if (e->deltaMode == DOM_DELTA_LINE) notches /= 3.0;
    Input::FeedZoom(static_cast<float>(-notches));
    return EM_TRUE;
  }

  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebBackend*>(user)->sizeDirty_ = true;
    return EM_FALSE;
  }

  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    if (!self->engine_) return EM_FALSE;
    if (e->hidden) {
      self->LoseFocus();
    } else {
      self->lastFrameMs_ = -1.0;  // the time away is no frame step
      self->pacer_.Restart();
      self->engine_->SetFocus(true);
    }
    return EM_FALSE;
  }

  // Hidden tabs get no animation frames, and a closed one none ever again:
  // the game saves now, inside the event, not on a later frame.
  void LoseFocus() {
    if (!engine_) return;
    Input::FeedCancelAll();
    fingers_.ReleaseAll();
    mouseDown_ = false;
    engine_->SetFocus(false);
  }

  long CanvasLeft() const {
    return static_cast<long>(EM_ASM_DOUBLE({ return document.querySelector('#canvas').getBoundingClientRect().left; }));
  }
  long CanvasTop() const {
    return static_cast<long>(EM_ASM_DOUBLE({ return document.querySelector('#canvas').getBoundingClientRect().top; }));
  }

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioOutput> audio_;
  Engine* engine_ = nullptr;
  FrameFunction frame_;
  double lastFrameMs_ = -1.0;
  FramePacer pacer_;
  double pixelRatio_ = 0.0;                      // as the browser reported it at the last resize
  static inline WebBackend* current_ = nullptr;  // the page's one game, for the page's events
  bool firstFrameShown_ = false;
  bool sizeDirty_ = false;
  bool mouseDown_ = false;
  int drawW_ = 0, drawH_ = 0;
  double cssW_ = 1.0, cssH_ = 1.0;
  FingerSlots<long> fingers_;
};

PageQueryHandler& QueryHandler() {
  static PageQueryHandler handler;
  return handler;
}

}  // namespace

void SetPageQueryHandler(PageQueryHandler handler) { QueryHandler() = std::move(handler); }

std::unique_ptr<Backend> CreateWebBackend(const BackendOptions& options, std::string& error) {
  auto backend = std::make_unique<WebBackend>();
  if (!backend->Init(options, error)) return nullptr;
  return backend;
}

}  // namespace reaper

// The page's pagehide listener.
extern "C" EMSCRIPTEN_KEEPALIVE void reaper_page_hide() { reaper::WebBackend::OnPageHide(); }

// The page's way in (Module.reaperQuery in index.html); the answer stays
// valid until the next question.
extern "C" EMSCRIPTEN_KEEPALIVE const char* reaper_page_query(const char* question) {
  static std::string answer;
  answer.clear();
  if (question && reaper::QueryHandler()) answer = reaper::QueryHandler()(question);
  return answer.c_str();
}

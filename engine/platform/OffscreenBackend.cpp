/*
 * Gives the engine a backend that draws without a window, through EGL and OpenGL ES 3.
 * CreateOffscreenBackend runs Init, which goes from display to config, context, optional pbuffer
 * and renderer, as later steps use the handles of earlier ones. Attach then passes on the picture
 * size and hooks the renderer to the engine, Present flushes, and SaveScreenshot reads the picture
 * back. The EGL handles also record how far Init came, so the destructor can clean up after a
 * failure halfway.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Renderer.h"
#include "engine/run/Engine.h"
#include "engine/run/Screen.h"

namespace reaper {
namespace {

// Matches whole words in a space-separated list, since strstr alone also finds a name inside a
// longer one: "EGL_EXT_foo" in "EGL_EXT_foo_bar" is rejected because '_' follows it, and the
// search goes on behind it. A null list, which eglQueryString returns on failure, counts as having
// no extensions.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// eglGetError also resets the stored code, so this must run right after the failed call, before
// another EGL call replaces the code.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// Draws into the renderer's frame buffer with an EGL context that has no
// window: Mesa's surfaceless platform when it is there (no display server
// needed), else the default display with a 1x1 pbuffer to make current.
class OffscreenBackend final : public Backend {
 public:
  ~OffscreenBackend() override {
    renderer_.reset();  // its GL objects go while the context is still current
    if (display_ != EGL_NO_DISPLAY) {
      // A context that is still current would only be marked for deletion, so it is released
      // first.
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
      if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
      // The display is left initialised: terminating it unloads Mesa's
      // driver, whose remaining per-process allocations then show up as
      // leaks of an unknown module at exit. A later backend reuses it.
      eglReleaseThread();  // the thread's EGL state, else it stays allocated until exit
    }
  }

  bool Init(const BackendOptions& options, std::string& error) {
    // Each side falls back on its own: 1000x0 becomes 1000x1334.
    width_ = options.width > 0 ? options.width : 750;
    height_ = options.height > 0 ? options.height : 1334;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
      auto getPlatformDisplay =
          reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
      if (getPlatformDisplay)
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    // Also reached when the surfaceless call exists but yields no display.
    if (display_ == EGL_NO_DISPLAY) display_ = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display_ == EGL_NO_DISPLAY) {
      error = "EGL has no display (neither the surfaceless platform nor a default display)";
      return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display_, &major, &minor)) {
      error = EglError("eglInitialize");
      // Cleared so that the destructor makes no EGL calls on a display that was not initialised.
      display_ = EGL_NO_DISPLAY;
      return false;
    }
    // eglCreateContext makes a context for the API bound to this thread, so the binding comes
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
      error = EglError("eglBindAPI(OpenGL ES)");
      return false;
    }
    const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
    const bool surfaceless = HasExtension(extensions, "EGL_KHR_surfaceless_context");

    EGLConfig config = nullptr;
    EGLint count = 0;
    const EGLint pbufferConfig[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES3_BIT,
                                    EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    // A call that matches nothing still succeeds, with a count of 0, so both are checked. The list
    // without the pbuffer bit is tried only when the context can be current with no surface, since
    // the pbuffer made further down needs that bit.
    if (!eglChooseConfig(display_, pbufferConfig, &config, 1, &count) || count == 0) {
      if (!surfaceless || !eglChooseConfig(display_, anyConfig, &config, 1, &count) || count == 0) {
        error = "EGL offers no configuration for OpenGL ES 3";
        return false;
      }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
      error = EglError("creating an OpenGL ES 3 context");
      return false;
    }
    if (!surfaceless) {
      const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      surface_ = eglCreatePbufferSurface(display_, config, pbuffer);
      if (surface_ == EGL_NO_SURFACE) {
        error = EglError("creating a pbuffer");
        return false;
      }
    }
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
      error = EglError("eglMakeCurrent");
      return false;
    }
    // Has to follow eglMakeCurrent, since GL calls need a current context.
    renderer_ = Renderer::Create(error);
    if (!renderer_) return false;
    Log::Info("offscreen rendering at " + std::to_string(width_) + "x" + std::to_string(height_) + " through EGL " +
              std::to_string(major) + "." + std::to_string(minor) + (surfaceless ? " (surfaceless)" : " (pbuffer)"));
    return true;
  }

  BackendKind Kind() const override { return BackendKind::Offscreen; }
  void Attach(Engine& engine) override {
    Screen::SetSize(width_, height_);
    renderer_->Attach(engine);
  }
  void PollEvents(Engine&) override {}
  // With no window there are no buffers to swap; the flush submits the queued GL commands without
  // waiting for them to finish.
  void Present() override { glFlush(); }
  bool SaveScreenshot(const std::filesystem::path& file) override { return Screenshot::Save(renderer_.get(), file); }
  bool RealTime() const override { return false; }
  Renderer* GetRenderer() override { return renderer_.get(); }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  std::unique_ptr<Renderer> renderer_;
  int width_ = 750;
  int height_ = 1334;
};

}  // namespace

// On failure the reason is in error, and the half-built backend is destroyed on return.
std::unique_ptr<Backend> CreateOffscreenBackend(const BackendOptions& options, std::string& error) {
  auto backend = std::make_unique<OffscreenBackend>();
  if (!backend->Init(options, error)) return nullptr;
  return backend;
}

}  // namespace reaper

#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace reaper {

class Engine;
class Renderer;

enum class BackendKind { Headless, Window, Offscreen, Web };

struct BackendOptions {
  BackendKind kind = BackendKind::Headless;
  int width = 750;  // pixels
  int height = 1334;
  bool vsync = true;
  // Where F12 writes its screenshots (the save folder).
  std::filesystem::path screenshotDir;
  // A screenshot of the last frame is taken after the run: the frame is kept
  // in a buffer of its own rather than drawn straight onto the screen.
  bool keepsLastFrame = false;
};

// What the game runs on: it owns the drawing surface (if any), pumps the
// system's events into Input, focus changes and quit requests, and presents
// the frames the engine renders.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual BackendKind Kind() const = 0;
  // Called once, after the engine exists: registers the renderer (if any).
  virtual void Attach(Engine& engine) = 0;
  // Pumps pending system events (input, focus, window close) into the engine.
  virtual void PollEvents(Engine& engine) = 0;
  // Shows the frame just rendered.
  virtual void Present() = 0;
  // Writes the last rendered frame as a PNG; false (with a log line) when
  // there is nothing to capture or the file cannot be written.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
  // Whether frames should follow real time (a window) rather than a fixed step.
  virtual bool RealTime() const = 0;
  // The renderer drawing the frames, or nullptr (headless); tests read pixels through it.
  virtual Renderer* GetRenderer() { return nullptr; }

  // One frame of the host: runs `steps` fixed steps of Engine::kFixedStep
  // (none when the display is faster than the step), drawing the last;
  // returns false to stop the loop.
  using FrameFunction = std::function<bool(int steps)>;
  // Backends whose host hands out the frames (the browser's animation frames)
  // take the frame function and call it on each from then on, after this
  // returns true; the caller must keep the engine and the backend alive. The
  // others return false and the caller runs its own loop.
  virtual bool DriveFrames(FrameFunction frame) {
    (void)frame;
    return false;
  }
};

// Creates the backend asked for. When a window or GL cannot be had, logs why
// and returns the headless backend, so the game still runs.
std::unique_ptr<Backend> CreateBackend(const BackendOptions& options);
// The headless backend: no drawing, no events.
std::unique_ptr<Backend> CreateHeadlessBackend();
// The SDL2 window with an OpenGL ES 3 context, or nullptr with `error`
// saying why it cannot open (no display, no GL ES 3).
std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error);
// Rendering without a window through EGL (surfaceless Mesa, else a
// pbuffer), into a frame of options.width x options.height pixels; nullptr
// with `error` when EGL or GL ES 3 cannot be had.
std::unique_ptr<Backend> CreateOffscreenBackend(const BackendOptions& options, std::string& error);
// A WebGL 2 context on the page's canvas (the browser build only); nullptr
// with `error` when the browser has no WebGL 2 or this is a native build.
std::unique_ptr<Backend> CreateWebBackend(const BackendOptions& options, std::string& error);
// What the page may ask the running game, as one line of words, and its
// answer ("" when there is none): in the browser build the page (and the
// browser test through it) asks through Module.reaperQuery(question).
// Natively nothing asks; the handler is kept and never called.
using PageQueryHandler = std::function<std::string(const std::string& question)>;
void SetPageQueryHandler(PageQueryHandler handler);
// Whether a display seems reachable (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();
// What to run on when nothing was asked for: the page's canvas in the browser
// build, else a window when a display is there, else headless.
BackendKind DefaultBackendKind();
std::string BackendName(BackendKind kind);

}  // namespace reaper

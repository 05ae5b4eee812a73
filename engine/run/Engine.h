#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"

namespace reaper {

// The parts of a frame, in the order they run.
enum class FrameStage { Input, Update, Routines, Tweens, LateUpdate, Render, kCount };

// Something the frame loop ticks at one stage (input, routine runners, the
// tween manager, physics contacts, the renderer).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void Tick(FrameStage stage) = 0;
};

// Told of each focus change as it happens, before the scene hears of it
// (a recording of the run notes it in order with the input events).
class FocusListener {
 public:
  virtual ~FocusListener() = default;
  virtual void OnFocusChanged(bool hasFocus) = 0;
};

// The frame loop around one scene: input, component updates, routines,
// tweens, late updates, render, then the deferred destructions.
class Engine {
 public:
  // Fixed step of headless and test runs, seconds.
  static constexpr float kFixedStep = 1.0f / 60.0f;

  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The running engine, or nullptr.
  static Engine* Current() { return current_; }

  // Whether the frames are drawn: a renderer draws this engine's scene (it
  // says so when it attaches). Work whose only outcome is pixels (the poses
  // animators write into models, particles' motion, trails, labels turned to
  // the camera) is skipped in frames nobody draws: tests, the autoplay, the
  // benchmarks and every other headless run. Clocks, events and lifetimes
  // still run, so the game itself plays the same either way.
  bool Draws() const { return draws_; }
  void SetDraws(bool draws) { draws_ = draws; }
  // The running engine draws (false without one).
  static bool Drawing() { return current_ && current_->draws_; }

  Scene& GetScene() { return *scene_; }

  // Keeps `object` alive as long as the engine: frame systems and their
  // owners (tween manager, UI events, physics). Owned objects go after the
  // scene, newest first, so components can still reach them while they are
  // destroyed.
  template <class T>
  T& Own(std::unique_ptr<T> object) {
    T* raw = object.get();
    owned_.emplace_back(object.release(), [](void* p) { delete static_cast<T*>(p); });
    return *raw;
  }

  void AddSystem(FrameStage stage, FrameSystem* system);
  void RemoveSystem(FrameSystem* system);

  // Runs one frame of `unscaledDelta` seconds; without `render` the render
  // stage is left out (a frame that runs several steps draws only its last).
  void Step(float unscaledDelta = kFixedStep, bool render = true);
  // Runs frames of kFixedStep until `seconds` of game time have passed.
  void RunFor(double seconds);

  void SetFocus(bool hasFocus);
  bool HasFocus() const { return hasFocus_; }
  // One listener or nullptr; it must stay alive while set.
  void SetFocusListener(FocusListener* listener) { focusListener_ = listener; }
  // Delivers the quit callbacks once; later calls do nothing.
  void Quit();
  bool HasQuit() const { return quit_; }
  // Asks the outer loop to quit at the end of the frame (window closed, signal).
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  void TickStage(FrameStage stage);

  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<void, void (*)(void*)>> owned_;
  std::array<std::vector<FrameSystem*>, static_cast<std::size_t>(FrameStage::kCount)> systems_;
  bool hasFocus_ = true;
  FocusListener* focusListener_ = nullptr;
  bool quit_ = false;
  bool quitRequested_ = false;
  bool draws_ = false;
  int tickingStages_ = 0;  // > 0 while systems run: removals leave a null slot
  Engine* previous_ = nullptr;
  static inline Engine* current_ = nullptr;
};

}  // namespace reaper

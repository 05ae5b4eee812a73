/*
 * Runs the frame loop: each step starts time and input, then alternates scene updates with the
 * systems registered per stage. Engines can nest, since each remembers the one that was current
 * before it and puts it back when destroyed.
 */
#include "engine/run/Engine.h"

#include <algorithm>

#include "engine/run/Input.h"
#include "engine/run/Time.h"

namespace reaper {

Engine::Engine() : previous_(current_) {
  Time::Reset();
  Input::Reset();
  scene_ = std::make_unique<Scene>();
  current_ = this;
}

Engine::~Engine() {
  // The scene goes first, while the objects in owned_ still exist for its components to use.
  scene_.reset();
  while (!owned_.empty()) owned_.pop_back();
  if (current_ == this) current_ = previous_;
}

void Engine::AddSystem(FrameStage stage, FrameSystem* system) {
  auto& list = systems_[static_cast<std::size_t>(stage)];
  if (std::find(list.begin(), list.end(), system) == list.end()) list.push_back(system);
}

void Engine::RemoveSystem(FrameSystem* system) {
  // A system removed while systems run (a routine that destroys its runner)
  // leaves a hole, so the system after it is not skipped this frame.
  for (auto& list : systems_) {
    if (tickingStages_ > 0)
      std::replace(list.begin(), list.end(), system, static_cast<FrameSystem*>(nullptr));
    else
      list.erase(std::remove(list.begin(), list.end(), system), list.end());
  }
}

void Engine::TickStage(FrameStage stage) {
  auto& list = systems_[static_cast<std::size_t>(stage)];
  ++tickingStages_;
  // Indexing, with the size read again each turn, copes with a system that adds another and makes
  // the list reallocate.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (FrameSystem* system = list[i]) system->Tick(stage);
  // Holes are swept only when the outermost stage ends, as a nested one would shift entries under
  // a loop still running.
  if (--tickingStages_ == 0)
    for (auto& l : systems_) l.erase(std::remove(l.begin(), l.end(), nullptr), l.end());
}

void Engine::Step(float unscaledDelta, bool render) {
  Time::BeginFrame(unscaledDelta);
  Input::BeginFrame();  // events fed since the last frame become this frame's touches
  TickStage(FrameStage::Input);
  scene_->RunUpdate();
  TickStage(FrameStage::Update);
  TickStage(FrameStage::Routines);
  TickStage(FrameStage::Tweens);
  scene_->RunLateUpdate();
  TickStage(FrameStage::LateUpdate);
  if (render) TickStage(FrameStage::Render);
  scene_->FlushDestroyed();
}

void Engine::RunFor(double seconds) {
  // Rounds to the nearest whole frame: a time worth 2.6 steps runs 3.
  const long long frames = static_cast<long long>(seconds / kFixedStep + 0.5);
  for (long long i = 0; i < frames && !quitRequested_; ++i) Step(kFixedStep);
}

void Engine::SetFocus(bool hasFocus) {
  if (hasFocus_ == hasFocus) return;
  // Stored before the calls below, so a listener that sets the same focus again returns at once.
  hasFocus_ = hasFocus;
  if (focusListener_) focusListener_->OnFocusChanged(hasFocus);
  scene_->BroadcastFocus(hasFocus);
}

void Engine::Quit() {
  if (quit_) return;
  // Set before the broadcast, so calling Quit from a handler does not broadcast twice.
  quit_ = true;
  scene_->BroadcastQuit();
}

}  // namespace reaper

#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/base/Quat.h"
#include "engine/base/Vec3.h"
#include "engine/run/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace reaper {

class Transform;

enum class PathSpace { World, Local };

// Runs every tween once per frame at the engine's tween stage. Construct one
// next to the Engine (the app and test fixtures do); it registers itself with
// that engine and unregisters when destroyed. TweenManager::Current() is the
// most recently constructed manager still alive; game code reaches it there.
//
// Each tween turns its elapsed time into t in [0, 1], eases it and applies the
// value (step, then update). Start values are taken when a tween starts, after
// its delay. Tween slots are pooled and reused, so steady play makes no
// allocations beyond the completion callbacks and setters passed in.
//
// Targets: a tween on a Transform makes sure the object carries a small
// TweenTargetGuard component that kills the object's tweens when it is
// destroyed, so a tween never touches a dead object. Value, fade and field
// of view tweens name their target by address (a CanvasGroup, a camera); the
// owner of that target kills them by target when it goes away (the UI
// components do this for themselves).
class TweenManager final : public FrameSystem {
 public:
  using Setter = std::function<void(float)>;
  using Getter = std::function<float()>;

  // Registers with `engine` (the current engine when nullptr).
  explicit TweenManager(Engine* engine = nullptr);
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager() override;

  static TweenManager* Current();

  // --- Transform tweens (durations in seconds; <= 0 ends on the first tick) ---
  Tween Move(Transform& target, Vec3 worldTo, float duration);
  Tween LocalMove(Transform& target, Vec3 localTo, float duration);
  // Rotations take the shortest way to the target (an Euler target of 270
  // degrees turns -90); spin further with several tweens in a row.
  Tween Rotate(Transform& target, Quat worldTo, float duration);
  Tween Rotate(Transform& target, Vec3 worldEulerDegrees, float duration);
  Tween LocalRotate(Transform& target, Quat localTo, float duration);
  Tween LocalRotate(Transform& target, Vec3 localEulerDegrees, float duration);
  // Turns until forward points at the world point (as it stood at the start).
  Tween LookAt(Transform& target, Vec3 worldPoint, float duration);
  Tween Scale(Transform& target, Vec3 localScaleTo, float duration);
  Tween Scale(Transform& target, float uniformTo, float duration) {
    return Scale(target, Vec3{uniformTo, uniformTo, uniformTo}, duration);
  }
  // A Catmull-Rom curve from the position at the start through every point;
  // progress is shared out by segment length so the speed stays even.
  Tween Path(Transform& target, const std::vector<Vec3>& points, float duration, PathSpace space = PathSpace::World);

  // --- Float tweens: `target` is the identity used by Kill(target) --------
  // Reads the start value with `get` when the tween starts and moves it to `to`.
  Tween Fade(const void* target, Getter get, Setter set, float to, float duration);
  Tween FieldOfView(const void* target, Getter get, Setter set, float to, float duration) {
    return Fade(target, std::move(get), std::move(set), to, duration);
  }
  Tween Value(const void* target, float from, float to, float duration, Setter set);

  // Kills every tween on `target` (a Transform's address for transform
  // tweens). Returns how many were killed.
  int Kill(const void* target, bool complete = false);
  void KillAll(bool complete = false);
  // Kills `target`'s tweens on every live manager (used when objects die).
  static int KillEverywhere(const void* target);

  std::size_t ActiveCount() const { return activeCount_; }
  // Slots allocated so far, in use or free; for benchmarks and pool checks.
  std::size_t PoolSize() const { return slots_.size(); }
  // Gives `target`'s object the guard that ends its tweens when it goes
  // (the first tween on an object adds it too); an object that will be
  // tweened in play takes it when it is made, not in a frame of play.
  static void Guard(Transform& target);
  // Makes free slots up to `slots` in all, so play with that many tweens
  // running at once never allocates one in a frame.
  void Reserve(std::size_t slots);

  void Tick(FrameStage stage) override;

 private:
  friend class Tween;
  enum class Kind : std::uint8_t { Move, LocalMove, Rotate, LocalRotate, LookAt, Scale, Path, Fade, Value };

  struct Slot {
    std::uint32_t generation = 1;
    bool used = false;
    bool started = false;
    bool unscaled = false;
    bool bornThisTick = false;
    Kind kind = Kind::Value;
    PathSpace space = PathSpace::World;
    Ease ease = Easing::kDefault;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    const void* target = nullptr;
    Transform* transform = nullptr;
    Vec3 from, to;
    Quat qfrom, qto;
    float ffrom = 0.0f, fto = 0.0f;
    Getter get;
    Setter set;
    std::function<void()> onComplete;
    std::vector<Vec3> points;    // path: start point first, then the targets
    std::vector<float> lengths;  // path: cumulative segment lengths
  };

  Slot* Resolve(const Tween& handle);
  Tween Make(Kind kind, const void* target, Transform* transform, float duration);
  Tween MakeTransform(Kind kind, Transform& target, float duration);
  void Begin(Slot& s);
  void Apply(Slot& s, float eased);
  // Ends the slot; with `complete`, applies the end value and runs the callback.
  void Finish(std::uint32_t index, bool complete);
  void Release(Slot& s);

  Engine* engine_;
  std::uint32_t serial_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t activeCount_ = 0;
  // No slot at or after this place is in use: the walks stop here, so a
  // manager with room for hundreds of tweens and a handful running walks a
  // handful.
  std::size_t inUseEnd_ = 0;
  int ticking_ = 0;
};

}  // namespace reaper

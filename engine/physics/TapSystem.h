#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Vec2.h"
#include "engine/physics/Physics.h"
#include "engine/run/Engine.h"

namespace reaper {

// Taps on colliders, at FrameStage::Input (after Input::BeginFrame).
//
// When the primary pointer goes down and the press is not over the UI, a ray
// from Camera::Main() through the pointer picks the nearest collider
// (triggers included, layers in LayerMask()). When the pointer comes up the
// tap is decided: it counts only if the press never travelled more than
// DragThreshold() pixels from where it went down, no second finger joined
// (that is a pinch), the press was not canceled, the pointer is still not
// over the UI, and a ray through the release point hits the same collider.
// Then OnTap() runs on every enabled component of the collider's object.
//
// A tap that no collider took (nothing on the layers under the press, not
// over the UI, no drag) goes to the unclaimed-tap handler with the release
// point, so the game can give it to something near (a small walking person).
//
// The UI event system sets Input::SetPointerOverUi during the same stage,
// before or after this system. The flag is kept from the press until the
// pointer is idle again, so re-checking it at the release makes the result
// the same whichever runs first.
class TapSystem final : public FrameSystem, public Physics::ColliderListener {
 public:
  // Pixels; a press that moves further is a drag (the camera pans).
  static constexpr float kDefaultDragThreshold = 16.0f;

  TapSystem();
  ~TapSystem() override;
  TapSystem(const TapSystem&) = delete;
  TapSystem& operator=(const TapSystem&) = delete;

  void Tick(FrameStage stage) override;

  float DragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels >= 0.0f ? pixels : 0.0f; }
  unsigned LayerMask() const { return layerMask_; }
  void SetLayerMask(unsigned mask) { layerMask_ = mask; }
  // Called with the release point (pixels) of each tap that hit no collider;
  // nullptr removes it. Set once: calling it allocates nothing.
  void SetUnclaimedTapHandler(std::function<void(Vec2)> handler) { unclaimed_ = std::move(handler); }
  // The collider under the current press, or nullptr.
  Collider* Pressed() const;

  void OnColliderGone(Collider& collider, bool usable) override;

 private:
  void BeginPress();
  void EndPress();
  Collider* Pick(Vec2 screen) const;

  float dragThreshold_ = kDefaultDragThreshold;
  unsigned layerMask_ = Physics::kDefaultRaycastLayers;
  bool pressing_ = false;
  bool dragged_ = false;
  Vec2 pressPosition_;
  std::uint64_t pressed_ = 0;    // serial of the collider under the press, 0: none
  bool pressedNothing_ = false;  // the press was in the scene and hit no collider
  std::function<void(Vec2)> unclaimed_;
};

}  // namespace reaper

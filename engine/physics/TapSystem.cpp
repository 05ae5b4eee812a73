/*
 * Turns pointer input into taps on colliders, one decision per press. Tick opens a press, marks it
 * as dragged while it lasts, then drops it on cancel or settles it on release. The press is held
 * as a collider serial, so a collider destroyed meanwhile cannot be mistaken for a new one at the
 * same address.
 */
#include "engine/physics/TapSystem.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/run/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace reaper {

TapSystem::TapSystem() { Physics::AddListener(this); }

TapSystem::~TapSystem() { Physics::RemoveListener(this); }

Collider* TapSystem::Pressed() const { return pressed_ ? Physics::FindLive(pressed_) : nullptr; }

Collider* TapSystem::Pick(Vec2 screen) const {
  const Camera* camera = Camera::Main();
  if (!camera) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(screen), camera->FarClipPlane(), layerMask_, hit)) return nullptr;
  return hit.collider;
}

void TapSystem::Tick(FrameStage stage) {
  if (stage != FrameStage::Input) return;
  // Down and up seen in one tick still make a full tap, as the release is checked further down.
  if (Input::PointerDown()) BeginPress();
  if (!pressing_) return;
  if (Input::PointerCanceled()) {
    pressing_ = false;
    pressed_ = 0;
    pressedNothing_ = false;
    return;
  }
  // Sticky: moving back does not undo a drag. With a threshold of 16, an offset of (12, 16) has
  // length 20 and counts.
  if ((Input::PointerPosition() - pressPosition_).Magnitude() > dragThreshold_) dragged_ = true;
  if (Input::TouchCount() > 1) dragged_ = true;
  if (Input::PointerUp()) EndPress();
}

void TapSystem::BeginPress() {
  pressing_ = true;
  dragged_ = false;
  pressPosition_ = Input::PointerPosition();
  pressed_ = 0;
  pressedNothing_ = false;
  // Leaves serial 0 and pressedNothing_ false, so the release reaches neither a collider nor the
  // unclaimed handler.
  if (Input::IsPointerOverUi()) return;
  if (Collider* c = Pick(pressPosition_))
    pressed_ = c->Serial();
  else
    pressedNothing_ = true;
}

void TapSystem::EndPress() {
  pressing_ = false;
  // Press state is cleared before any handler runs, so Pressed() is already null inside OnTap.
  const std::uint64_t serial = pressed_;
  pressed_ = 0;
  const bool pressedNothing = pressedNothing_;
  pressedNothing_ = false;
  if (dragged_ || Input::IsPointerOverUi()) return;
  if (serial == 0) {
    // A collider that went away under the press leaves serial 0 too: only a
    // press that hit nothing, released over nothing, is an unclaimed tap.
    if (pressedNothing && unclaimed_ && !Pick(Input::PointerPosition())) unclaimed_(Input::PointerPosition());
    return;
  }
  Collider* c = Pick(Input::PointerPosition());
  if (!c || c->Serial() != serial) return;
  std::vector<Component*> targets;
  for (const auto& comp : c->GetGameObject().Components()) targets.push_back(comp.get());
  for (Component* comp : targets)
    if (comp->IsActiveAndEnabled()) comp->OnTap();
}

void TapSystem::OnColliderGone(Collider& collider, bool /*usable*/) {
  if (collider.Serial() == pressed_) pressed_ = 0;
}

}  // namespace reaper

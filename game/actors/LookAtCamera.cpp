/*
 * Copies the main camera's rotation onto the object; without a main camera nothing turns.
 */
#include "game/actors/LookAtCamera.h"

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace reaper {

void LookAtCamera::Face() {
  if (Camera* cam = Camera::Main()) GetTransform().SetRotation(cam->GetTransform().Rotation());
}

}  // namespace reaper

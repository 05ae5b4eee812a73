#include "game/actors/LookAtCamera.h"

#include <vector>

#include "engine/run/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace reaper {
namespace {
std::vector<LookAtCamera*>& LiveLabels() {
  // Room for every grave's labels and a badge per reaper, so pooled reapers
  // coming and going allocate nothing.
  static std::vector<LookAtCamera*> live = [] {
    std::vector<LookAtCamera*> v;
    v.reserve(128);
    return v;
  }();
  return live;
}
}  // namespace

void LookAtCamera::OnEnable() {
  auto& live = LiveLabels();
  liveIndex_ = static_cast<int>(live.size());
  live.push_back(this);
  Canvas::AddBeforeLayout(&LookAtCamera::FaceAllUndrawn);
  Face();
}

void LookAtCamera::OnDisable() {
  auto& live = LiveLabels();
  if (liveIndex_ >= 0 && liveIndex_ < static_cast<int>(live.size()) && live[liveIndex_] == this) {
    live[liveIndex_] = live.back();
    live[liveIndex_]->liveIndex_ = liveIndex_;
    live.pop_back();
  }
  liveIndex_ = -1;
}

void LookAtCamera::LateUpdate() {
  if (Engine::Drawing()) Face();
}

void LookAtCamera::FaceAllUndrawn() {
  // A drawn frame turned them all in its LateUpdate already.
  if (Engine::Drawing()) return;
  for (LookAtCamera* label : LiveLabels()) label->Face();
}

void LookAtCamera::Face() {
  if (Camera* cam = Camera::Main()) GetTransform().SetRotation(cam->GetTransform().Rotation());
}

}  // namespace reaper

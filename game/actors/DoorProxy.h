#pragma once

#include <vector>

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"
#include "game/actors/DoorDir.h"
#include "game/actors/DoorMode.h"

namespace reaper {

class Animator;

// A door that swings open while characters pass through its trigger volume:
// it opens for the first one, away from the side it comes from, and closes
// when the last one has left. An animated door ("Anim") drives the bool
// "Open" of its animator instead; such a door may also be opened from
// outside (a house letting a person out sets the same bool) and then shuts
// itself once its doorway has stayed empty for kAutoCloseSeconds.
//
// Template keys: "layers" (names of the layers whose colliders open the
// door; default every layer but "ClickTrigger" and "UI", so tap areas never
// do), "openDoubleAngle", "openSingleAngle" (degrees), "doorDir" and
// "doorMode" (member names).
class DoorProxy : public Component {
  REAPER_COMPONENT(DoorProxy)

  static constexpr float kSwingSeconds = 0.2f;
  static constexpr float kAutoCloseSeconds = 1.0f;

  void Read(const nlohmann::json& properties) override;
  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Component& other) override;
  void OnTriggerExit(Component& other) override;

  // Opens for a character at world position `p`: the leaves swing away from it.
  void OpenFor(Vec3 p);
  void Close();
  bool Accepts(const Component& other) const;

  unsigned layers = 0;
  float openDoubleAngle = 90.0f;
  float openSingleAngle = 90.0f;
  DoorDir doorDir = DoorDir::L2R;
  DoorMode doorMode = DoorMode::Single;
  Transform* doorL = nullptr;
  Transform* doorR = nullptr;
  Transform* door = nullptr;
  Animator* anim = nullptr;
  std::vector<Transform*> intoList;

 private:
  bool layersSet_ = false;
  float emptyOpen_ = 0.0f;  // seconds an animated door has stood open with nobody in it
};

}  // namespace reaper

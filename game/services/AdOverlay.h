#pragma once

#include "engine/scene/Component.h"

namespace reaper {

class LocalAdService;
class Text;

// The full-screen "advertisement" card of the local advertisement service:
// a title, the seconds left and a close button ("Root/btnClose").
class AdOverlay final : public Component {
  REAPER_COMPONENT(AdOverlay)

  // Builds the card on a new top-most canvas of the active scene; nullptr
  // without a scene (the advertisement then plays with nothing on screen).
  static AdOverlay* Create(LocalAdService& service);

  void SetSecondsLeft(float seconds);
  void OnCloseClick();
  void Detach() { service_ = nullptr; }
  void OnDestroy() override;

 private:
  LocalAdService* service_ = nullptr;
  Text* txtTime_ = nullptr;
  int shownSeconds_ = -1;
};

}  // namespace reaper

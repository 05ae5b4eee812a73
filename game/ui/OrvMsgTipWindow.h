#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/run/RoutineRunner.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseWindowWrapper.h"

namespace reaper {

class Button;
class CanvasGroup;
class Text;
class Transform;

// A short message that closes itself: shown for 1.5 s, then it fades out
// over 0.5 s and closes. Its close button starts the fade at once. A second
// message while it is up only changes the text.
class OrvMsgTipWindow final : public BaseWindowWrapper<OrvMsgTipWindow> {
  REAPER_COMPONENT(OrvMsgTipWindow)

  static constexpr float kCloseAnimTime = 0.5f;

  // Sets the title (a language text with {0}... arguments) and opens the window.
  static void ShowTip(std::string_view title, const std::vector<std::string>& args = {});
  // What every advertisement button shows when no rewarded advertisement is ready.
  static void ShowNoAdTip();

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void DestroyUI() override;
  void Update() override;

  void OnCloseClick();
  bool IsClosing() const { return static_cast<bool>(coDelay); }

  Text* txtTitle = nullptr;     // "Root/imgBG/txtTitle"
  Transform* m_anim = nullptr;  // "Root/imgBG": the card that fades out
  Button* btnClose = nullptr;   // "Root/btnClose"
  float curTime = 0.0f;
  float closeTime = 1.5f;
  RoutineHandle coDelay;

 private:
  void StartClosing();
  void StopClosing();
  Routine DelayClose();
  CanvasGroup* cardGroup_ = nullptr;
  Tween fade_;
};

}  // namespace reaper

#pragma once

#include "game/core/MsgValue.h"
#include "game/model/ADType.h"

namespace reaper {

class GameObject;
class RectTransform;
class Text;

// The HUD's column of running boost timers. The panel is sized to the
// timers it counts (100 wide, n x 120 - 20 high); its grid stacks them.
// A boost that starts again while it runs keeps its one timer.
class CounterPanel {
 public:
  explicit CounterPanel(GameObject* panel);
  CounterPanel(const CounterPanel&) = delete;
  CounterPanel& operator=(const CounterPanel&) = delete;
  ~CounterPanel();

  void OnPreOpen();
  void InitMsg();
  void ClearMsg();

  // Bus handlers.
  void UseAD(MsgArgs args);
  void RefreshADCount(MsgArgs args);
  void RefreshWorld(MsgArgs args);

  int EnableCount() const { return curEnableCount; }

  GameObject* itemGO = nullptr;
  RectTransform* rect = nullptr;
  GameObject* boost = nullptr;
  Text* txtBoost = nullptr;
  GameObject* doubleGain = nullptr;
  Text* txtDoubleGain = nullptr;
  GameObject* bat = nullptr;
  Text* txtBat = nullptr;
  int curEnableCount = 0;

 private:
  GameObject* TimerOf(ADType type) const;
  Text* TextOf(ADType type) const;
  void Resize();
  // The timer object's text ("txtTime", or its child label when the time
  // sits on a backing plate).
  static Text* FindTime(GameObject* timer);
  bool registered_ = false;
};

}  // namespace reaper

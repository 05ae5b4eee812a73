#pragma once

#include "game/core/SingletonMonoBehavior.h"

namespace reaper {

// The start-up component: makes every manager in one fixed order when the
// scene starts, ticks the models each frame, and saves on focus loss and quit.
class Launch : public SingletonMonoBehavior<Launch> {
  REAPER_COMPONENT(Launch)

  void Awake() override;  // replaces the base duplicate check with the creation steps
  void Start() override { InitClient(); }
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

  void InitClient();
  void InitLogic();
  // Flushes the store, then announces SaveGame (whose handler writes the
  // boost stamps that the caller's next flush takes to disk).
  void SaveData();

  bool LogicReady() const { return logicReady_; }

 private:
  bool logicReady_ = false;
};

}  // namespace reaper

#pragma once

#include "game/AutoSave.h"
#include "game/core/SaveRequest.h"
#include "game/core/SingletonMonoBehavior.h"

namespace reaper {

// The start-up component: makes every manager in one fixed order when the
// scene starts, ticks the models each frame, and saves: on focus loss, at
// quit, after a change has waited 30 s of play and at once when asked (see
// AutoSave), always through SavePoint.
class Launch : public SingletonMonoBehavior<Launch> {
  REAPER_COMPONENT(Launch)

  void Awake() override;  // replaces the base duplicate check with the creation steps
  void Start() override { InitClient(); }
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

  void InitClient();
  void InitLogic();
  // The one way progress reaches the disk while playing: stamps the offline
  // time (unless focus is away, whose stamp the time away counts from),
  // announces SaveGame (whose handlers write their stamps), then flushes once,
  // unless nothing changed since the last flush. The flush runs the store's
  // after-flush hook, where a backend keeps its own copy (the browser's).
  void SavePoint(SaveReason reason);

  bool LogicReady() const { return logicReady_; }

 private:
  bool logicReady_ = false;
  bool focusAway_ = false;
  AutoSave autoSave_;
};

}  // namespace reaper

#include "game/Launch.h"

#include <clocale>
#include <locale>
#include <string>

#include "engine/base/Log.h"
#include "engine/run/Screen.h"
#include "engine/run/Time.h"
#include "engine/store/PrefStore.h"
#include "game/GameStateMgr.h"
#include "game/GameSteps.h"
#include "game/StartFailure.h"
#include "game/core/CoDelegator.h"
#include "game/core/LocalSave.h"
#include "game/core/RefDataMgr.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/model/OfflineMgr.h"
#include "game/services/SDKBundle.h"

namespace reaper {

void Launch::Awake() {
  Log::Info(" Launch Awake Begin......");
  Log::Info(" OrvFrameWork Version:0.2.7");
  // Every number text is written locale-independently; pinning the classic
  // locale keeps library calls from picking up a comma decimal point.
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(std::locale::classic());
  Screen::SetSleepTimeout(-1);  // never sleep while playing
  Screen::SetVSyncCount(1);
  Util::AddMissingComponent<CoDelegator>(&GetGameObject());
  // The sound component of the template modules goes here too, once it is built.
  // The service bundle behind the advertisement and analytics facades.
  SDKBundle::Init();
  // The start-up object lives for the whole run; there are no scene loads.
}

void Launch::InitClient() {
  GameStateMgr::Instance().SwitchState(GameState::Loading);
  // A damaged table is reported before any save point can run; the managers
  // still start so that this frame runs as always, but nothing is saved and
  // the executable stops after it.
  if (const std::string damage = RefDataMgr::Instance().InitBasic(); !damage.empty()) StartFailure::Report(damage);
  InitLogic();
}

void Launch::InitLogic() {
  GameSteps::InitLogic();
  logicReady_ = true;
}

void Launch::Update() {
  if (!logicReady_) return;
  GameSteps::FrameTick();
  if (const auto reason = autoSave_.Tick(Time::UnscaledDeltaTime(), PrefStore::Current().ChangedSinceFlush()))
    SavePoint(*reason);
}

void Launch::OnApplicationFocus(bool focus) {
  GameSteps::OnPause(!focus);
  focusAway_ = !focus;
  if (!focus) SavePoint(SaveReason::FocusLoss);
}

void Launch::OnApplicationQuit() {
  GameSteps::OnPause(true);
  SavePoint(SaveReason::Quit);
}

void Launch::SavePoint(SaveReason reason) {
  // After a crash the time away counts from the last save, not from the last
  // focus loss: otherwise the time played since would be paid again.
  if (!focusAway_) OfflineMgr::Instance().Stamp();
  Send::SendMsg(SendType::SaveGame, Send::Empty());
  autoSave_.Saved();
  if (!PrefStore::Current().ChangedSinceFlush()) return;
  if (reason != SaveReason::Autosave) Log::Info(std::string("saving (") + SaveReasonName(reason) + ")");
  LocalSave::SaveAll();
}

}  // namespace reaper

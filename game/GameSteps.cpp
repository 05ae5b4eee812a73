#include "game/GameSteps.h"

#include <string>

#include "engine/run/Time.h"
#include "engine/scene/Resources.h"
#include "game/BattleMgr.h"
#include "game/GameStateMgr.h"
#include "game/StartFailure.h"
#include "game/actors/CameraMgr.h"
#include "game/actors/DeathMgr.h"
#include "game/actors/GainProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LanguageMgr.h"
#include "game/core/NotationSetting.h"
#include "game/core/ObjectPool.h"
#include "game/core/RateMgr.h"
#include "game/model/ADMgr.h"
#include "game/model/BoostMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/ModelHooks.h"
#include "game/model/OfflineMgr.h"
#include "game/model/Statistics.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"
#include "game/services/QualitySetting.h"
#include "game/services/SoundMgr.h"
#include "game/ui/RateWindow.h"
#include "game/ui/TipMgr.h"
#include "game/ui/WindowComponents.h"
#include "game/view/WorldViewMgr.h"

namespace reaper::GameSteps {

namespace {
// A travel between worlds, as the scene sees it: the old world's actors and
// world object go back to the pool, and the new world is built as a start
// builds it (its view, the people's area and the camera's reach for its
// houses, one reaper per Hire level).
void InstallTravelHooks() {
  ModelHooks::hasWorldScene = [](int id) { return WorldViewMgr::HasScene(id); };
  ModelHooks::leaveWorldScene = [] {
    DeathMgr::Instance().ClearScene();
    PeopleMgr::Instance().ClearScene();
    GainProxy::RecycleAll();
    WorldViewMgr::Instance().ClearView();
  };
  ModelHooks::enterWorldScene = [] {
    PeopleMgr::Instance().RefreshHeight();
    WorldViewMgr::Instance().InitView();
    CameraMgr::Instance().ResetView();
    DeathMgr::Instance().CreateAll();
  };
}

// The world a start plays must have its scene: without it the graveyard is
// empty while the economy runs on, so the start stops as for damaged tables.
void CheckCurrentWorldScene() {
  const int id = WorldMgr::Instance().GetCurWorldID();
  if (WorldMgr::Instance().CurWorld() && !WorldViewMgr::HasScene(id))
    StartFailure::Report((Resources::Root() / ("Prefab/World/World" + std::to_string(id) + ".json")).string() +
                         ": the scene of the current world " + std::to_string(id) + " is missing");
}
}  // namespace

// The order carries dependencies: tables are parsed before this runs; gold,
// boosts, upgrades and the tutorial exist before the world model is built; the
// world model exists before the people registry measures it and before the
// world view is built from it; the reapers are made only by StartBattle at the
// end, after the view, camera and main window exist. Each subsystem's Init
// goes at its number; steps not listed here belong to parts not built yet.
void InitLogic() {
  LanguageMgr::Instance().Init();  // 1
  ObjectPool::Instance().Init();   // 2
  BattleMgr::Instance().Init();    // 3
  // 4 GradeMgr.Init (template module, not built)
  CurrencyMgr::Instance().Init();  // 5
  // 6-9 ScoreMgr, ShopMgr, TaskMgr, SignMgr (template modules, not built)
  SoundMgr::Instance().Init();    // 10: the music and sound switches in place of SettingsMgr
  QualitySetting::Load();         // 10: the world's quality switch
  NotationSetting::Load();        // 10: how large numbers are written
  BoostMgr::Instance().Init();    // 11
  OfflineMgr::Instance().Init();  // 12
  UpgradeMgr::Instance().Init();  // 13
  GuideMgr::Instance().Init();    // 14
  ADMgr::Instance().Init();       // 15
  RateWindow::Install();          // 16: the window RateMgr opens
  RateMgr::Instance().InitMsg();  // 16
  InstallWindowHooks();           // the windows the models open and close
  TipMgr::Instance().Init();      // 17
  WorldMgr::Instance().Init();    // 18
  CheckCurrentWorldScene();
  InstallTravelHooks();
  Statistics::Instance().Init();                          // 18: the counts of every world, listening
  PeopleMgr::Instance().Init();                           // 19: RefreshHeight, InitMsg
  WorldViewMgr::Instance().Init();                        // 20
  DeathMgr::Instance().Init();                            // 21
  CameraMgr::Instance().Init();                           // 22
  GameStateMgr::Instance().SwitchState(GameState::Main);  // 23
  BattleMgr::Instance().StartBattle();                    // 24
}

void FrameTick() {
  BoostMgr::Instance().Update();
  CameraMgr::Instance().Update();
  WorldMgr::Instance().Update();
  ADMgr::Instance().Update();
  TipMgr::Instance().Update();
  Statistics::Instance().Update(Time::UnscaledDeltaTime());
}

void OnPause(bool paused) { OfflineMgr::Instance().OnPause(paused); }

}  // namespace reaper::GameSteps

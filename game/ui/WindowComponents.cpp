/*
 * Connects the window classes to the rest of the program in two separate start-up steps. The first
 * fills the component registry, beginning with the engine's UI components and the label translator
 * that window layouts rely on. The second lets three windows install the hooks through which the
 * models reach them.
 */
#include "game/ui/WindowComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/core/LangProxy.h"
#include "game/ui/ADEvilWindow.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/FxCoinProxy.h"
#include "game/ui/GoldItemWindow.h"
#include "game/ui/GuideEndWindow.h"
#include "game/ui/GuideWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/OpenWindowButton.h"
#include "game/ui/OrvMsgTipWindow.h"
#include "game/ui/ResetFloorWindow.h"
#include "game/ui/SaveMoveWindows.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/TipGiftWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/UpgradeWindow.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WorldGateWindow.h"

namespace reaper {

// Has to run before the first window asset is instantiated. A new window class needs a line here
// as well as its include above.
void RegisterWindowComponents() {
  RegisterUiComponents();
  // Window layouts translate their labels.
  LangProxy::RegisterComponent();
  // Not a window itself: it carries the settings, such as layer and group, that WindowMgr reads
  // from each window.
  ComponentRegistry::Register<WindowInfo>();
  ComponentRegistry::Register<UIRootTwoD>();
  ComponentRegistry::Register<MainWindow>();
  ComponentRegistry::Register<LoadingWindow>();
  ComponentRegistry::Register<OrvMsgTipWindow>();
  ComponentRegistry::Register<ADEvilWindow>();
  ComponentRegistry::Register<ResetFloorWindow>();
  ComponentRegistry::Register<WorldGateWindow>();
  ComponentRegistry::Register<UpgradeWindow>();
  ComponentRegistry::Register<GuideWindow>();
  ComponentRegistry::Register<GuideEndWindow>();
  ComponentRegistry::Register<OfflineWindow>();
  ComponentRegistry::Register<FlyRewardWindow>();
  ComponentRegistry::Register<TipGiftWindow>();
  ComponentRegistry::Register<GoldItemWindow>();
  ComponentRegistry::Register<FxCoinProxy>();
  ComponentRegistry::Register<SettingsWindow>();
  ComponentRegistry::Register<ExportSaveWindow>();
  ComponentRegistry::Register<ImportSaveWindow>();
  ComponentRegistry::Register<OpenWindowButton>();
}

// Installing creates no upgrade window: its hook is a lambda that asks WindowMgr for the window
// only when a model calls it.
void InstallWindowHooks() {
  UpgradeWindow::Install();
  GuideWindow::Install();
  OfflineWindow::Install();
}

}  // namespace reaper

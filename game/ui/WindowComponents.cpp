#include "game/ui/WindowComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/ui/ADEvilWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/OrvMsgTipWindow.h"
#include "game/ui/ResetFloorWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"

namespace reaper {

void RegisterWindowComponents() {
  RegisterUiComponents();
  ComponentRegistry::Register<WindowInfo>();
  ComponentRegistry::Register<UIRootTwoD>();
  ComponentRegistry::Register<MainWindow>();
  ComponentRegistry::Register<LoadingWindow>();
  ComponentRegistry::Register<OrvMsgTipWindow>();
  ComponentRegistry::Register<ADEvilWindow>();
  ComponentRegistry::Register<ResetFloorWindow>();
}

}  // namespace reaper

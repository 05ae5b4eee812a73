#include "game/ui/WindowComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"

namespace reaper {

void RegisterWindowComponents() {
  RegisterUiComponents();
  ComponentRegistry::Register<WindowInfo>();
  ComponentRegistry::Register<UIRootTwoD>();
  ComponentRegistry::Register<MainWindow>();
  ComponentRegistry::Register<LoadingWindow>();
}

}  // namespace reaper

/*
 * Enters the UI component types in the ComponentRegistry; RegisterAllComponents calls this at the
 * start of BootGame, before the main scene and UI root templates are loaded, so the types are
 * already known when those templates are built.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace reaper {

void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<GridLayoutGroup>();
  ComponentRegistry::Register<RectMask>();
  ComponentRegistry::Register<ScrollRect>();
}

}  // namespace reaper

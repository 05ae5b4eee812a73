/*
 * Owns the single UI root and sorts windows under its four layer canvases. EnsureCreated
 * instantiates the root asset, and it is Awake on the new object that fills instance_ and finds
 * the canvases; OnDestroy empties instance_ again, so a later EnsureCreated can build another
 * root. SortWindow then picks the canvas by window type.
 */
#include "game/ui/UIRootTwoD.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/WindowMgr.h"

namespace reaper {
namespace {
constexpr const char* kRootAsset = "ui/UIRoot";

Canvas* FindCanvas(GameObject& root, const char* name) {
  Transform* t = root.GetTransform().Find(name);
  Canvas* c = t ? t->GetGameObject().GetComponent<Canvas>() : nullptr;
  if (!c) Log::Error(std::string("the UI root has no canvas \"") + name + "\"; its windows stay unparented");
  return c;
}
}  // namespace

UIRootTwoD* UIRootTwoD::EnsureCreated() {
  if (instance_) return instance_;
  Scene* scene = Scene::Active();
  auto source = Resources::LoadTemplate(kRootAsset);
  if (!source || !scene) {
    // Told once per run, since WindowMgr calls this for each window it makes and would repeat the
    // same error.
    static bool told = false;
    if (!told) Log::Error(std::string("the UI root ") + kRootAsset + " is missing; windows stay outside any canvas");
    told = true;
    return nullptr;
  }
  scene->Instantiate(*source);
  // Set by Awake during Instantiate; it stays nullptr when the asset brought no UIRootTwoD to
  // life.
  return instance_;
}

void UIRootTwoD::Awake() {
  // A second root removes itself and returns before the lookups, so the first one and its canvases
  // stay in use.
  if (instance_ && instance_ != this) {
    Log::Info(" UIRoot2D Already Awaked !!! ");
    GetGameObject().SetActive(false);
    GetGameObject().GetScene().Destroy(GetGameObject());
    return;
  }
  instance_ = this;
  normalCanvas = FindCanvas(GetGameObject(), "NormalPanel");
  modalCanvas = FindCanvas(GetGameObject(), "ModalPanel");
  tipCanvas = FindCanvas(GetGameObject(), "TipsPanel");
  systemCanvas = FindCanvas(GetGameObject(), "SystemPanel");
  // There is one scene for the whole game; nothing more is needed to outlive scene loads.
}

void UIRootTwoD::OnDestroy() {
  // A rejected second root ends up here too; without this test its removal would clear the pointer
  // to the living root.
  if (instance_ != this) return;
  instance_ = nullptr;
  // Masks live under the canvases and go with them; the windows forget themselves.
  if (WindowMgr::HasInstance()) WindowMgr::Instance().ForgetMaskObjectsUnder(GetTransform());
}

void UIRootTwoD::SortWindow(GameObject* window, WindowType type) {
  if (!window) return;
  Canvas* canvas = nullptr;
  switch (type) {
    case WindowType::Normal:
      canvas = normalCanvas;
      break;
    case WindowType::Modal:
      canvas = modalCanvas;
      break;
    case WindowType::Tips:
      canvas = tipCanvas;
      break;
    case WindowType::System:
      canvas = systemCanvas;
      break;
    // A value outside the four layers leaves the window under its present parent, as does a canvas
    // that was not found.
    default:
      return;
  }
  if (canvas) window->GetTransform().SetParent(&canvas->GetTransform(), false);
}

}  // namespace reaper

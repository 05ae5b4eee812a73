/*
 * Creates windows by name on first request, opens and closes them and lends them masks from a
 * pool. allList caches one instance per name, and openList holds the names of the open windows in
 * the order they were opened. Opening goes from GetWindow through the group check to the window's
 * own DoOpen. The lists hold plain pointers to scene objects, so Forget and ForgetMaskObjectsUnder
 * have to clear them when those objects go away.
 */
#include "game/ui/WindowMgr.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/TextSize.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"

namespace reaper {

WindowMgr::WindowMgr() {
  Send::RegisterMsg(SendType::TextSizeChanged, this, &WindowMgr::TextSizeChanged);
  // A static function without a reference to this object, so the destructor has only the message
  // handler to remove.
  Canvas::AddBeforeLayout(&TextSize::FollowScreen);
}

WindowMgr::~WindowMgr() {
  if (Send::HasInstance()) Send::UnregisterMsg(SendType::TextSizeChanged, this, &WindowMgr::TextSizeChanged);
}

void WindowMgr::TextSizeChanged(MsgArgs) { TextSize::ApplyToOpenWindows(); }

// Drops the records without closing windows or destroying their objects. The mask views are moved
// aside rather than freed, so ForgetMaskObjectsUnder can still reach them.
void WindowMgr::Clear() {
  allList.clear();
  openList.clear();
  for (auto& m : maskItemViewList) retiredMasks_.push_back(std::move(m));
  maskItemViewList.clear();
}

void WindowMgr::OpenWindow(const std::string& name) {
  BaseWindow* window = GetWindow(name);
  if (!window) {
    Log::Error("open window fail window is null " + name);
    return;
  }
  if (window->hasOpen) return;
  // Done before the name is added to openList; otherwise the window about to open would be among
  // those told to close.
  if (const int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
  // Recorded before DoOpen, so code that runs during the opening already sees this window in
  // IsOpen and GetOpenCount.
  openList.push_back(name);
  // The last sibling is drawn on top, so a reopened window covers others of its layer that were
  // opened earlier.
  window->GetTransform().SetAsLastSibling();
  window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& name) {
  BaseWindow* window = GetWindow(name);
  if (!window) {
    Log::Error("open window fail window is null " + name);
    return;
  }
  if (!window->hasOpen) return;
  // Removed before DoClose, so anything that runs during the closing no longer counts this window
  // as open.
  if (auto it = std::find(openList.begin(), openList.end(), name); it != openList.end()) openList.erase(it);
  window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
  const std::vector<std::string> open = openList;  // closing changes the list
  for (const std::string& name : open) {
    auto it = allList.find(name);
    // An entry may have vanished while an earlier window of the copied list was closing, or may
    // hold null after a failed creation.
    if (it == allList.end() || !it->second) continue;
    BaseWindow* window = it->second;
    if (window->windowInfo()->group == group) window->CloseWindow();
  }
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
  if (auto it = allList.find(name); it != allList.end()) return it->second;
  BaseWindow* window = InstantiateWin(name);
  // A failure is cached as null too, so later requests for that name fail at once and do not load
  // the asset again until Clear empties the list.
  allList[name] = window;
  return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& name) {
  auto source = LocalAssetMgr::Instance().Load_UI(name);
  if (!source) {
    Log::Error("无法获得窗口" + name + "资源！");
    return nullptr;
  }
  Scene* scene = Scene::Active();
  if (!scene) {
    Log::Error("window " + name + " cannot be made: there is no scene yet");
    return nullptr;
  }
  GameObject* go = scene->Instantiate(*source);
  if (!go) return nullptr;  // the scene has said what is wrong with the asset
  // The creation set-up runs in Awake, which needs the object active once.
  if (!go->ActiveSelf()) go->SetActive(true);
  go->SetName("Win_" + name);
  // Stays hidden after its set-up until it is opened.
  go->SetActive(false);
  BaseWindow* window = go->GetComponent<BaseWindow>();
  if (!window) {
    // Without its window component the object is of no use: take it away and
    // let every later request fail like a missing asset.
    Log::Error("预制上没有挂对应的脚本:" + name);
    scene->Destroy(*go);
    return nullptr;
  }
  window->EnsureCreated();
  WinSetParent(window);
  return window;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
  if (!window) return;
  UIRootTwoD* root = UIRootTwoD::EnsureCreated();
  // Without a UI root the window is still returned, but it stays where the scene put it.
  if (!root) return;
  root->SortWindow(&window->GetGameObject(), window->windowInfo()->windowType);
}

MaskItemView* WindowMgr::GetMaskView(GameObject* window) {
  MaskItemView* view = nullptr;
  for (auto& m : maskItemViewList) {
    // A view whose object was destroyed has a null ItemGO and is skipped even when its state is
    // free.
    if (m->State == UIMaskState::None && m->ItemGO) {
      view = m.get();
      break;
    }
  }
  // The pool grows only when no mask is free, so it ends up as large as the highest number in use
  // at one time.
  if (!view) {
    auto source = LocalAssetMgr::Instance().Load_UITemplate("WindowMask");
    Scene* scene = Scene::Active();
    if (!source || !scene) return nullptr;
    GameObject* go = scene->Instantiate(*source);
    if (!go) return nullptr;
    maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
    view = maskItemViewList.back().get();
  }
  view->SetData(window);
  return view;
}

int WindowMgr::GetOpenCount(bool withoutGuide) const {
  const int count = static_cast<int>(openList.size());
  // With three windows open, one of them the guide, this gives 2; if the guide is closed, the full
  // count is returned either way.
  return withoutGuide && IsOpen("GuideWindow") ? count - 1 : count;
}

bool WindowMgr::IsOpen(std::string_view name) const {
  return std::find(openList.begin(), openList.end(), name) != openList.end();
}

void WindowMgr::Forget(const BaseWindow* window) {
  for (auto it = allList.begin(); it != allList.end();) {
    if (it->second == window) {
      // The open entry goes first because its name is read from the map entry erased next. A later
      // request for the name creates a new window.
      openList.erase(std::remove(openList.begin(), openList.end(), it->first), openList.end());
      it = allList.erase(it);
    } else {
      ++it;
    }
  }
}

void WindowMgr::ForgetMaskObjectsUnder(const Transform& root) {
  // Retired masks are covered as well, since their objects can outlive Clear and be destroyed
  // later with a parent.
  for (auto* list : {&maskItemViewList, &retiredMasks_})
    for (auto& m : *list)
      if (m->ItemGO && m->ItemGO->GetTransform().IsChildOf(root)) m->ItemGO = nullptr;
}

}  // namespace reaper

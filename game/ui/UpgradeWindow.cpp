/*
 * Lists the upgrades of the current world and keeps their rows up to date while the window is
 * open. Each opening compares the current world with the one the rows were made for, then either
 * refreshes them or builds new ones. Gold, purchase, buy-many and language messages all end in
 * RefreshAll, so a row needs no subscription of its own. Whatever InitMsg connects, ClearMsg has
 * to disconnect.
 */
#include "game/ui/UpgradeWindow.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/model/BuyMany.h"
#include "game/model/ModelHooks.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"
#include "game/ui/UpgradeItemView.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

UpgradeWindow::UpgradeWindow() = default;
UpgradeWindow::~UpgradeWindow() {
  // A window torn down while open never ran ClearMsg.
  if (BuyMany::HasInstance()) BuyMany::Instance().changed.Remove(this, &UpgradeWindow::MultiChange);
}

void UpgradeWindow::Install() {
  // The models call this hook without knowing any window class. WindowMgr is looked up when the
  // hook runs, not when it is installed.
  ModelHooks::closeUpgradeWindow = [] { WindowMgr::Instance().CloseWindow<UpgradeWindow>(); };
}

void UpgradeWindow::InitCtrl() {
  btnClose = Util::GetChildControl<Button>(&GetGameObject(), "Root/btnClose");
  viewRoot = GetTransform().Find("Root/List");
  // The template must be the first child and is picked up here, before InitView adds rows to the
  // same parent.
  if (viewRoot && viewRoot->ChildCount() > 0) templateGO = &viewRoot->GetChild(0)->GetGameObject();
  if (!templateGO) Log::Error("UpgradeWindow: Root/List has no row template; no upgrades are listed");
}

void UpgradeWindow::OnPreOpen() { InitView(); }

void UpgradeWindow::InitView() {
  const int world = WorldMgr::Instance().GetCurWorldID();
  // An empty list never takes this shortcut, so a build that produced no rows is tried again at
  // the next opening.
  if (!viewList.empty() && viewWorld == world) {
    RefreshAll();
    return;
  }
  // Each world has upgrades of its own: after a travel the rows are made anew.
  for (auto& row : viewList) {
    // The object pointer lives in the view, so it is copied out before the view is freed. The
    // object is then destroyed at once, leaving no old row in the list beside the new ones.
    GameObject* go = row->itemGO;
    row.reset();
    if (go) go->GetScene().DestroyImmediate(*go);
  }
  viewList.clear();
  viewWorld = world;
  if (!templateGO) return;
  auto source = LocalAssetMgr::Instance().Load_UITemplate(kRowTemplate);
  Scene* scene = Scene::Active();
  if (!source || !scene) return;
  for (const auto& info : UpgradeMgr::Instance().GetCurList()) {
    GameObject* row = scene->Instantiate(*source, viewRoot);
    if (!row) break;
    row->SetActive(true);
    // The row only borrows the UpgradeInfo, which UpgradeMgr's list owns and must keep alive as
    // long as the row.
    viewList.push_back(std::make_unique<UpgradeItemView>(row, info.get()));
  }
  // The template has served as a placeholder in the layout and must not show up as an extra row.
  templateGO->SetActive(false);
}

void UpgradeWindow::RefreshAll() {
  for (auto& row : viewList) row->Refresh();
}

void UpgradeWindow::InitMsg() {
  if (btnClose) btnClose->AddListener(this, &UpgradeWindow::OnCloseClick);
  Send::RegisterMsg(SendType::GoldChange, this, &UpgradeWindow::GoldChange);
  Send::RegisterMsg(SendType::UpgradeSuccess, this, &UpgradeWindow::UpgradeSuccess);
  BuyMany::Instance().changed.Add(this, &UpgradeWindow::MultiChange);
  Send::RegisterMsg(SendType::LangChange, this, &UpgradeWindow::LangChange);
}

void UpgradeWindow::ClearMsg() {
  if (btnClose) btnClose->RemoveListener(this, &UpgradeWindow::OnCloseClick);
  Send::UnregisterMsg(SendType::GoldChange, this, &UpgradeWindow::GoldChange);
  Send::UnregisterMsg(SendType::UpgradeSuccess, this, &UpgradeWindow::UpgradeSuccess);
  // The check keeps a late teardown from reaching for BuyMany when it no longer exists.
  if (BuyMany::HasInstance()) BuyMany::Instance().changed.Remove(this, &UpgradeWindow::MultiChange);
  Send::UnregisterMsg(SendType::LangChange, this, &UpgradeWindow::LangChange);
}

void UpgradeWindow::GoldChange(MsgArgs) { RefreshAll(); }
void UpgradeWindow::UpgradeSuccess(MsgArgs) { RefreshAll(); }
void UpgradeWindow::MultiChange() { RefreshAll(); }
// The descriptions are put together from several texts: build them again.
void UpgradeWindow::LangChange(MsgArgs) { RefreshAll(); }

void UpgradeWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<UpgradeWindow>(); }

// An empty result means that there are no rows. A first row without a button still gives a value,
// the zero vector.
std::optional<Vec3> UpgradeWindow::GetFirstUpgradeBtn() const {
  if (viewList.empty()) return std::nullopt;
  return viewList.front()->GetBtnPos();
}

}  // namespace reaper

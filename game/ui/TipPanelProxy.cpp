/*
 * Keeps a pool of gift buttons in the HUD column and fits the column's height to the buttons on
 * show. SetData puts ShowTip on the message bus; from then on a ShowTip message takes a button
 * whose isShow is false, or copies a new one from the prefab, gives it the tip and recounts.
 * ClearData takes the handler off again, and the destructor relies on it so that the bus keeps no
 * pointer to a dead object.
 */
#include "game/ui/TipPanelProxy.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"
#include "game/ui/TipBtnView.h"
#include "game/ui/TipInfo.h"

namespace reaper {

TipPanelProxy::TipPanelProxy(GameObject* column) : ItemGO(column) {
  if (!column) {
    Log::Error("TipPanelProxy: the HUD has no Root/Left/Tip; gifts are not shown");
    return;
  }
  rectTr = column->GetComponent<RectTransform>();
  gridLayout = column->GetComponent<GridLayoutGroup>();
  if (Transform* t = column->GetTransform().Find("tip")) templateGO = &t->GetGameObject();
  if (!templateGO) Log::Error("TipPanelProxy: Root/Left/Tip has no template \"tip\"; gifts are not shown");
  if (templateGO) templateGO->SetActive(false);
}

TipPanelProxy::~TipPanelProxy() { ClearData(); }

void TipPanelProxy::SetData() {
  RefreshHeight();
  // listening_ keeps the registration single when SetData runs twice, and lets ClearData do
  // nothing when there is none.
  if (!listening_) Send::RegisterMsg(SendType::ShowTip, this, &TipPanelProxy::ShowTip);
  listening_ = true;
}

void TipPanelProxy::ClearData() {
  if (!listening_) return;
  listening_ = false;
  // At shutdown the bus may already be gone; asking first avoids touching it then.
  if (Send::HasInstance()) Send::UnregisterMsg(SendType::ShowTip, this, &TipPanelProxy::ShowTip);
}

void TipPanelProxy::ShowTip(MsgArgs args) {
  TipInfo* entry = args.empty() ? nullptr : args[0].As<TipInfo>();
  if (!entry) {
    Log::Error("TipPanelProxy: ShowTip without a tip; ignored");
    return;
  }
  TipBtnView* view = GetTipView();
  if (!view) return;
  view->Show(entry);
  RefreshHeight();
}

TipBtnView* TipPanelProxy::GetTipView() {
  for (auto& v : viewList)
    if (!v->isShow) return v.get();
  // Buttons already made are reused before this test; the template is needed just to add one, as
  // it gives the parent for the copy.
  if (!templateGO) return nullptr;
  // The hidden "tip" is built from this prefab; each new button is another copy of it.
  auto source = LocalAssetMgr::Instance().Load_UITemplate(kTemplate);
  Scene* scene = Scene::Active();
  GameObject* copy = source && scene ? scene->Instantiate(*source, templateGO->GetTransform().Parent()) : nullptr;
  if (!copy) return nullptr;
  copy->SetName("tip");
  // The vector holds pointers, so a view keeps its address when the list grows and the result
  // stays valid.
  viewList.push_back(std::make_unique<TipBtnView>(copy, this));
  return viewList.back().get();
}

int TipPanelProxy::ShownCount() const {
  int n = 0;
  for (const auto& v : viewList) n += v->isShow;
  return n;
}

void TipPanelProxy::RefreshHeight() {
  const int n = ShownCount();
  // activeCount starts at -1, so the first call passes even with no button on show and sets the
  // height to 0.
  if (n == activeCount) return;
  activeCount = n;
  if (!rectTr || !gridLayout) return;
  // One cell and one gap per button: with cells 100 high, a gap of 10 and 3 buttons on show, the
  // height is 330. The width is left as it was.
  const float h = (gridLayout->CellSize().y + gridLayout->Spacing().y) * static_cast<float>(n);
  rectTr->SetSizeDelta(Vec2(rectTr->SizeDelta().x, h));
}

}  // namespace reaper

/*
 * Ties one button object to one tip at a time: Show fills and reveals it, and a tap opens the
 * window for the gift's type and frees the button. tipInfo is null while the button is free, and
 * OnClick then does nothing.
 */
#include "game/ui/TipBtnView.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/RefTipGift.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/model/WorldMgr.h"
#include "game/ui/GoldItemWindow.h"
#include "game/ui/TipGiftInfo.h"
#include "game/ui/TipGiftWindow.h"
#include "game/ui/TipPanelProxy.h"

namespace reaper {

TipBtnView::TipBtnView(GameObject* obj, TipPanelProxy* panel) : go(obj), tipPanel(panel) {
  btnTip = Util::GetChildControl<Button>(go, "BtnInformation");
  imgIcon = Util::GetChildControl<Image>(go, "BtnInformation/Image");
  if (!btnTip) Log::Error("TipBtnView: the tip template has no BtnInformation button");
  if (btnTip) btnTip->AddListener(this, &TipBtnView::OnClick);
}

TipBtnView::~TipBtnView() = default;

void TipBtnView::Show(TipInfo* entry) {
  tipInfo = entry;
  isShow = true;
  // Kept from the moment of showing: a later tap passes this id to GoldItemWindow even if the
  // current world has changed since.
  factoryID = WorldMgr::Instance().GetCurWorldID();
  const std::string icon = entry->GetIconStr(true, factoryID);
  if (imgIcon && icon != imgIcon->SpriteName()) Util::SetSprite(imgIcon, icon, "UI");
  // Moves the button to the end of its parent's children, so the newest tip comes last.
  go->GetTransform().SetAsLastSibling();
  go->SetActive(true);
}

void TipBtnView::Clear() {
  tipInfo = nullptr;
  isShow = false;
  if (go) go->SetActive(false);
}

void TipBtnView::OnClick() {
  TipInfo* entry = tipInfo;
  if (!entry) return;
  if (entry->tipType == TipType::Gift) {
    auto* gift = static_cast<TipGiftInfo*>(entry);
    // A gift without a table record counts as None: it opens no window, yet the button is still
    // freed below.
    const TipGiftType type = gift->refTipGift ? gift->refTipGift->TipGiftType : TipGiftType::None;
    if (type == TipGiftType::GoldProduct)
      GoldItemWindow::OpenWindow(gift, factoryID);
    else if (type == TipGiftType::Cash)
      TipGiftWindow::OpenWindow(gift);
  }
  // Cleared before RefreshHeight, so the panel already finds this button free when it measures.
  tipInfo = nullptr;
  isShow = false;
  if (tipPanel) tipPanel->RefreshHeight();
  go->SetActive(false);
}

}  // namespace reaper

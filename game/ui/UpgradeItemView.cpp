/*
 * Binds one row object of the upgrade window to an UpgradeInfo. The constructor finds the controls
 * by path, connects the two buttons and fills the row. Refresh reads level, value, price and
 * affordability from the models again on each call, so the row holds no copies that could go
 * stale. A tap hands the purchase or the mode change to BuyMany, and the new state reaches the
 * labels when the window calls Refresh.
 */
#include "game/ui/UpgradeItemView.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EnumNames.h"
#include "game/core/RefLanguage.h"
#include "game/core/Util.h"
#include "game/core/UtilText.h"
#include "game/model/BuyMany.h"
#include "game/model/ModelGold.h"
#include "game/model/UpgradeInfo.h"
#include "game/ui/HudSpace.h"
#include "game/ui/PurchaseFeedback.h"

namespace reaper {
namespace {

GameObject* ObjectAt(GameObject* root, std::string_view path) {
  Transform* t = root ? root->GetTransform().Find(path) : nullptr;
  return t ? &t->GetGameObject() : nullptr;
}

}  // namespace

// Speed is stored as a gain on top of 1, so 0.5 reads "x1.50". The other types are counts held in
// a float and come out as whole numbers.
std::string UpgradeItemView::ValueText(UpgradeType type, float value) {
  switch (type) {
    case UpgradeType::Speed: {
      // The factor the walkers' speed is multiplied by, not the raw step.
      char buf[32];
      std::snprintf(buf, sizeof buf, "x%.2f", 1.0 + static_cast<double>(value));
      return buf;
    }
    case UpgradeType::Hire:
    case UpgradeType::Capacity:
      break;
  }
  // Rounds to the nearest integer instead of cutting off, so a count stored as 2.9999 still reads
  // "3".
  return std::to_string(static_cast<long long>(std::lround(value)));
}

UpgradeItemView::UpgradeItemView(GameObject* row, UpgradeInfo* upgrade) : itemGO(row), info(upgrade) {
  txtTitle = Util::GetChildControl<Text>(row, "Title");
  txtLevel = Util::GetChildControl<Text>(row, "Lv");
  txtDesc = Util::GetChildControl<Text>(row, "txtRefer");
  imgIcon = Util::GetChildControl<Image>(row, "icon");
  btnUpgrade = Util::GetChildControl<Button>(row, "btnUpgrade");
  txtCost = Util::GetChildControl<Text>(row, "btnUpgrade/txtCoin");
  disableGO = ObjectAt(row, "btnUpgrade/disable");
  maxGO = ObjectAt(row, "btnUpgrade/max");
  btnMulti = Util::GetChildControl<Button>(row, "btnMulti");
  txtMulti = Util::GetChildControl<Text>(row, "btnMulti/txtMulti");
  if (!btnUpgrade) Log::Error("UpgradeItemView: the row template has no btnUpgrade; the upgrade cannot be bought");
  if (btnUpgrade) btnUpgrade->AddListener(this, &UpgradeItemView::TryUpgrade);
  if (btnMulti) btnMulti->AddListener(this, &UpgradeItemView::OnMultiClick);
  InitView();
}

UpgradeItemView::~UpgradeItemView() = default;

void UpgradeItemView::InitView() {
  if (!info) return;
  Util::SetText(txtTitle, EnumToName(info->refUpgrade.UpgradeType));
  Util::SetSprite(imgIcon, info->refUpgrade.Icon, "UI");
  Refresh();
}

void UpgradeItemView::Refresh() {
  if (!info) return;
  const int level = info->GetLevel();
  // A level above MaxLv counts as the maximum too, which hides the price and the next-level line.
  const bool max = level >= info->refUpgrade.MaxLv;
  const UpgradeType type = info->refUpgrade.UpgradeType;
  Util::SetTextFormat(txtLevel, kLevelKey, {std::to_string(level), std::to_string(info->refUpgrade.MaxLv)});
  if (txtDesc) {
    // Two translated texts in one label: the window puts them together again
    // when the language changes.
    std::vector<std::string> parts{
        RefLanguage::GetValueParam(info->refUpgrade.Desc, {ValueText(type, info->GetValue())})};
    // At level 4 of 5 the label gets a second line with the value at level 5. At level 5 there is
    // nothing further to announce, and the format below must shrink to the single part.
    if (!max)
      parts.push_back(RefLanguage::GetValueParam(kNextKey, {ValueText(type, UpgradeInfo::ValueAt(type, level + 1))}));
    Util::SetTextFormat(txtDesc, max ? "{0}" : "{0}\n{1}", parts);
  }
  if (txtCost) {
    txtCost->GetGameObject().SetActive(!max);
    // The price follows the effective mode and the current balance, so the caption can change with
    // the gold alone, without any purchase.
    const BuyMode mode = BuyMany::Instance().Effective();
    const BuyMany::Plan plan = BuyMany::ForUpgrade(*info, mode, ModelGold::Balance());
    // "Free" is a word of the language table; counts and prices stay as they are.
    Util::SetText(txtCost, BuyMany::Caption(mode, plan, info->GetCost()));
  }
  // The same test guards TryUpgrade, so the overlay and the reaction to a tap agree as of the last
  // refresh.
  if (disableGO) disableGO->SetActive(!info->CheckCanUpgrade());
  if (maxGO) maxGO->SetActive(max);
  const bool multiShown = BuyMany::SwitchShown();
  if (btnMulti) btnMulti->GetGameObject().SetActive(multiShown);
  // The switch is labelled with the chosen mode, while the price above is worked out from the
  // effective one.
  if (txtMulti && multiShown) txtMulti->SetText(std::string(BuyMany::Name(BuyMany::Instance().Mode())));
}

void UpgradeItemView::TryUpgrade() {
  // Asked again at the tap, because the balance may have changed since the row was last drawn.
  if (!info || !info->CheckCanUpgrade()) return;
  // The purchase sound comes with the upgrade itself. The tutorial's Hire
  // closes the window from inside the purchase; the button is still there.
  if (BuyMany::Instance().BuyUpgrade(*info) > 0) PurchaseFeedback::At(btnUpgrade);
}

void UpgradeItemView::OnMultiClick() {
  if (!BuyMany::SwitchShown()) return;
  BuyMany::Instance().Cycle();  // the window refreshes every row
  if (btnMulti) btnMulti->Flash();
}

// Without a buy button the result is the zero vector, which a caller cannot tell from a real
// position at the origin.
Vec3 UpgradeItemView::GetBtnPos() const {
  return btnUpgrade ? HudSpace::LaidOutPosition(btnUpgrade->GetTransform()) : Vec3::Zero();
}

}  // namespace reaper

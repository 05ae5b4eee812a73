/*
 * Places a pair of pooled buildings for each unlocked house and keeps one shared build panel
 * filled with the house the model names next. SetData finds the row's children, then CheckUI sets
 * up the panel and InitView builds the pairs already owned; a later UnlockHouse adds one pair and
 * sets up the panel again. Both routes go through CreateView, where isInit decides whether the
 * pair pops in.
 */
#include "game/view/HouseView.h"

#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "game/core/ObjectPool.h"
#include "game/model/HouseInfo.h"
#include "game/view/ViewUtil.h"

namespace reaper {

namespace {
constexpr std::string_view kOwner = "HouseView";
}

HouseView::HouseView() : buildUI(std::make_unique<BuildUI>()) {
  for (auto& v : viewList) v = std::make_unique<HouseItemView>();
}

std::string HouseView::BuildName(int index) { return "build_0" + std::to_string(index + 1); }

void HouseView::SetData(GameObject* row, HouseInfo* model) {
  itemGO = row;
  info = model;
  buildRoot = ViewUtil::Child(itemGO, "BuildRoot", kOwner);
  buildUIGO = ViewUtil::Child(itemGO, "BuildUI", kOwner);
  pointRoot = ViewUtil::Child(itemGO, "PointRoot", kOwner);
  buildUI->Clear();
  buildUI->SetData(buildUIGO);
  CheckUI();
  InitView();
}

void HouseView::CheckUI() {
  HouseItemInfo* next = info ? info->GetNextInfo() : nullptr;
  // With no house left to offer, the panel is hidden instead of staying up with the last house's
  // data.
  if (!next) {
    ViewUtil::SetActive(buildUIGO, false);
    return;
  }
  ViewUtil::SetActive(buildUIGO, true);
  buildUI->SetInfo(next);
}

void HouseView::InitView() {
  if (!info) return;
  for (int i = 0; i < kHouseCount; ++i) {
    const auto& list = info->InfoList();
    // The loop runs over the five view slots, but the model's list may be shorter, so the size is
    // tested before list[i] is read.
    if (i < static_cast<int>(list.size()) && list[i]->GetState() == UnlockState::Unlock) CreateView(i, true);
  }
}

void HouseView::CreateView(int index, bool isInit) {
  if (!info || index < 0 || index >= kHouseCount || index >= static_cast<int>(info->InfoList().size())) return;
  if (viewList[index]->IsBound()) return;  // a house's pair is built once
  Transform* parent = buildRoot ? &buildRoot->GetTransform() : (itemGO ? &itemGO->GetTransform() : nullptr);
  const std::string name = BuildName(index);
  GameObject* left = ObjectPool::Instance().GetGO("Build", name, parent, false);
  GameObject* right = ObjectPool::Instance().GetGO("Build", name, parent, false);
  // Half a pair is not shown: the building that did arrive goes back to the pool, and the slot
  // stays unbound, so a later call can try again.
  if (!left || !right) {
    Log::Error("HouseView: no building for house " + std::to_string(index) + " (Prefab/Build/" + name +
               "); the house releases nobody");
    if (left) ObjectPool::Instance().Recycle(left, true);
    if (right) ObjectPool::Instance().Recycle(right, true);
    return;
  }
  // PointRoot's children go by house and their children by side: the right building of house 2
  // stands at GetChild(2)->GetChild(1).
  Transform* place =
      pointRoot && index < pointRoot->GetTransform().ChildCount() ? pointRoot->GetTransform().GetChild(index) : nullptr;
  GameObject* pair[2] = {left, right};
  for (int side = 0; side < 2; ++side) {
    Transform& t = pair[side]->GetTransform();
    if (place && side < place->ChildCount()) {
      Transform* spot = place->GetChild(side);
      t.SetPosition(spot->Position());
      t.SetRotation(spot->Rotation());
    } else {
      Log::Warning("HouseView: PointRoot has no placement " + std::to_string(side) + " for house " +
                   std::to_string(index) + "; the building stays where its template puts it");
    }
    // A newly bought pair starts at scale zero and grows to 1; pairs built at start-up skip this
    // and simply stand there.
    if (!isInit) {
      t.SetLocalScale(Vec3::Zero());
      Tweens::Scale(t, 1.0f, kPopIn);
    }
  }
  viewList[index]->SetData(left, right, info->InfoList()[index].get());
}

void HouseView::UnlockHouse(int index) {
  CreateView(index, false);
  CheckUI();
}

void HouseView::DisableHouseUI() {
  if (!buildUI->CheckEmpty()) buildUI->DiableLockUI();
}

void HouseView::RefreshUI() {
  if (!buildUI->CheckEmpty()) buildUI->Refresh();
}

HouseItemView* HouseView::GetHouse(int index) const {
  if (index < 0 || index >= kHouseCount) return nullptr;
  return viewList[index]->IsBound() ? viewList[index].get() : nullptr;
}

}  // namespace reaper

/*
 * Keeps one view per grave slot and fills it with a pooled object once the slot is no longer
 * locked. SetData empties the old row, creates graves for the slots already open and then listens
 * for the model's createGrave event, which adds the following one. Calls for the whole row are
 * passed on to the slots whose state allows them. Lookups by index return null for a slot without
 * a grave.
 */
#include "game/view/GraveView.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/ObjectPool.h"
#include "game/model/GraveInfo.h"
#include "game/view/ViewUtil.h"

namespace reaper {

namespace {
constexpr std::string_view kOwner = "GraveView";
}

// Each slot gets an unbound view at once, so viewList never holds null and the code has only to
// ask IsBound.
GraveView::GraveView() {
  for (auto& v : viewList) v = std::make_unique<GraveItemView>();
}

GraveView::~GraveView() {
  if (registered_ && info) info->createGrave.Remove(this, &GraveView::RefreshGrave);
}

// Names count from one with two digits: index 0 gives "grave_01", index 9 gives "grave_10".
std::string GraveView::GraveName(int index) {
  const int n = index + 1;
  return std::string("grave_") + (n < 10 ? "0" : "") + std::to_string(n);
}

// The callback leaves the old model before info is overwritten. Bound views are cleared and then
// replaced, because Clear alone leaves them bound and CreateGrave would skip them.
void GraveView::SetData(GameObject* row, GraveInfo* model) {
  if (registered_ && info) info->createGrave.Remove(this, &GraveView::RefreshGrave);
  registered_ = false;
  // A new row object starts with empty views: graves are taken from the pool anew.
  for (auto& v : viewList) {
    if (v->IsBound()) {
      v->Clear();
      v = std::make_unique<GraveItemView>();
    }
  }
  itemGO = row;
  info = model;
  pointRoot = ViewUtil::Child(itemGO, "PointRoot", kOwner);
  itemRoot = ViewUtil::Child(itemGO, "GraveRoot", kOwner);
  SetView();
  if (info) {
    info->createGrave.Add(this, &GraveView::RefreshGrave);
    registered_ = true;
  }
}

// A missing model or slot counts as locked.
bool GraveView::NotLocked(int index) const {
  const GraveItemInfo* slot = info ? info->At(index) : nullptr;
  return slot && slot->GetUnlockState() != UnlockState::Lock;
}

void GraveView::SetView() {
  for (int i = 0; i < kGraveCount; ++i)
    if (NotLocked(i)) CreateGrave(i);
}

// Doesn't check the lock state; that is up to the caller. An index out of range, a missing slot or
// a view already bound makes it return without effect.
void GraveView::CreateGrave(int index) {
  if (index < 0 || index >= kGraveCount || !info) return;
  GraveItemInfo* slot = info->At(index);
  if (!slot) return;
  if (viewList[index]->IsBound()) return;  // a slot's grave is taken once and kept
  // Falls back from "GraveRoot" to the row itself, then to no parent.
  Transform* parent = itemRoot ? &itemRoot->GetTransform() : (itemGO ? &itemGO->GetTransform() : nullptr);
  GameObject* go = ObjectPool::Instance().GetGO("Grave", GraveName(index), parent, false);
  // The view stays unbound, so a later call for this slot tries the pool again.
  if (!go) {
    Log::Error("GraveView: no grave object for slot " + std::to_string(index) + " (Prefab/Grave/" + GraveName(index) +
               "); the slot works without a view");
    return;
  }
  if (pointRoot && index < pointRoot->GetTransform().ChildCount())
    go->GetTransform().SetPosition(pointRoot->GetTransform().GetChild(index)->Position());
  else
    Log::Warning("GraveView: PointRoot has no point for slot " + std::to_string(index) +
                 "; the grave stays where its template puts it");
  viewList[index]->SetData(go, slot);
}

// The event names the slot before the one to create: 2 creates slot 3. For the last slot the next
// index is out of range and CreateGrave ignores it.
void GraveView::RefreshGrave(int index) { CreateGrave(index + 1); }

// Slots that are open but have no grave object are harmless here, as their view has no panel.
void GraveView::DisableAllGraveUI() {
  for (int i = 0; i < kGraveCount; ++i)
    if (NotLocked(i)) viewList[i]->DisableGraveUI();
}

// Only working graves are updated, since the marker sits on the upgrade page.
void GraveView::RefreshDoubleGO() {
  for (int i = 0; i < kGraveCount; ++i) {
    const GraveItemInfo* slot = info ? info->At(i) : nullptr;
    if (slot && slot->GetUnlockState() == UnlockState::Unlock) viewList[i]->RefreshDoubleGO();
  }
}

void GraveView::RefreshUI() {
  for (int i = 0; i < kGraveCount; ++i)
    if (NotLocked(i)) viewList[i]->RefreshUI();
}

void GraveView::EnableBat() {
  for (int i = 0; i < kGraveCount; ++i)
    if (NotLocked(i)) viewList[i]->EnableBat();
}

GameObject* GraveView::GetGraveByIndex(int index) const {
  GraveItemView* v = GetWaitGrave(index);
  return v ? v->itemGO : nullptr;
}

// The common gate for lookups: null for an index out of range or an unbound view, so callers never
// get an empty one.
GraveItemView* GraveView::GetWaitGrave(int index) const {
  if (index < 0 || index >= kGraveCount) return nullptr;
  GraveItemView* v = viewList[index].get();
  return v->IsBound() ? v : nullptr;
}

GameObject* GraveView::GetFirstGrave() const { return GetGraveByIndex(0); }

GameObject* GraveView::GetFirstBtn() const {
  GraveItemView* v = GetWaitGrave(0);
  return v ? v->GetFirstBtn() : nullptr;
}

GameObject* GraveView::GetFirstUnlockBtn() const {
  GraveItemView* v = GetWaitGrave(0);
  return v ? v->GetFirstUnlockBtn() : nullptr;
}

}  // namespace reaper

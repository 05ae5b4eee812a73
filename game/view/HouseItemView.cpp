/*
 * Ties one house's two buildings to its model and, each time the model's createAction fires, opens
 * one door and broadcasts where a person should appear and walk out to. SetData finds the parts
 * and hooks the action; CreatePeople then works from the stored pointers, with isRight carrying
 * the turn from one call to the next.
 */
#include "game/view/HouseItemView.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "game/core/Send.h"
#include "game/model/HouseItemInfo.h"
#include "game/view/ViewUtil.h"

namespace reaper {

namespace {
constexpr std::string_view kOwner = "HouseItemView";

Animator* DoorOf(GameObject* building) {
  if (!building) return nullptr;
  Animator* anim = building->GetComponentInChildren<Animator>(true);
  if (!anim) Log::Warning("HouseItemView: " + building->Name() + " has no door animator; its door stays shut");
  return anim;
}
}  // namespace

HouseItemView::~HouseItemView() { Unregister(); }

void HouseItemView::Unregister() {
  // SetData and the destructor both come through here; registered_ makes a call with nothing
  // hooked leave the model alone.
  if (registered_ && info) info->createAction.Remove(this, &HouseItemView::CreatePeople);
  registered_ = false;
}

void HouseItemView::SetData(GameObject* left, GameObject* right, HouseItemInfo* model) {
  // The old model has to be unhooked before info is overwritten, or its action would go on calling
  // this view.
  Unregister();
  houseL = left;
  houseR = right;
  info = model;
  isRight = false;
  createPointL = ViewUtil::Child(houseL, "CreatePoint", kOwner);
  outPointL = ViewUtil::Child(houseL, "OutPoint", kOwner);
  doorAnimL = DoorOf(houseL);
  createPointR = ViewUtil::Child(houseR, "CreatePoint", kOwner);
  outPointR = ViewUtil::Child(houseR, "OutPoint", kOwner);
  doorAnimR = DoorOf(houseR);
  InitShadow();
  if (info) {
    info->createAction.Add(this, &HouseItemView::CreatePeople);
    registered_ = true;
  }
}

void HouseItemView::InitShadow() {
  ViewUtil::SetActive(ViewUtil::Child(houseL, "shadow_01", kOwner), true);
  ViewUtil::SetActive(ViewUtil::Child(houseL, "shadow_02", kOwner), false);
  ViewUtil::SetActive(ViewUtil::Child(houseR, "shadow_01", kOwner), false);
  ViewUtil::SetActive(ViewUtil::Child(houseR, "shadow_02", kOwner), true);
}

void HouseItemView::CreatePeople() {
  Animator* door = isRight ? doorAnimR : doorAnimL;
  GameObject* create = isRight ? createPointR : createPointL;
  GameObject* out = isRight ? outPointR : outPointL;
  // The door's bool opens it; its DoorProxy closes it again once the person
  // has walked out of the doorway.
  if (door) door->SetBool("Open", true);
  if (create && out) {
    Send::SendMsg(SendType::CreatePeople,
                  {MsgValue(&create->GetTransform()), MsgValue(&out->GetTransform()), MsgValue(isRight)});
  }
  // The turn passes even when a door or point is missing, so calls still go left, right, left and
  // one incomplete side does not hold up the other.
  isRight = !isRight;
}

}  // namespace reaper

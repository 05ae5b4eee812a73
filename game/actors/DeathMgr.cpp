/*
 * Keeps the list of reapers on the field and turns bus messages into calls on them. A battle start
 * fills the list from the Hire upgrade and later Hire upgrades append to it; a reaper's index in
 * the list fixes its starting place in the row. Handlers walk the list in that order, so when one
 * reaper is enough for a message, the earliest created match takes it. ClearScene has to come
 * before another CreateAll, which adds to whatever is already there.
 */
#include "game/actors/DeathMgr.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "game/actors/DeathProxy.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "game/model/UpgradeMgr.h"

namespace reaper {

void DeathMgr::InitMsg() {
  Send::RegisterMsg(SendType::StartBattle, this, &DeathMgr::StartBattle);
  Send::RegisterMsg(SendType::UpgradeSuccess, this, &DeathMgr::UpgradeSuccess);
  Send::RegisterMsg(SendType::CheckDeath, this, &DeathMgr::CheckDeath);
  Send::RegisterMsg(SendType::NewGhost, this, &DeathMgr::NewGhost);
  Send::RegisterMsg(SendType::UseAD, this, &DeathMgr::UseAD);
  Send::RegisterMsg(SendType::DeathRefreshTarget, this, &DeathMgr::DeathRefreshTarget);
}

void DeathMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::StartBattle, this, &DeathMgr::StartBattle);
  Send::UnregisterMsg(SendType::UpgradeSuccess, this, &DeathMgr::UpgradeSuccess);
  Send::UnregisterMsg(SendType::CheckDeath, this, &DeathMgr::CheckDeath);
  Send::UnregisterMsg(SendType::NewGhost, this, &DeathMgr::NewGhost);
  Send::UnregisterMsg(SendType::UseAD, this, &DeathMgr::UseAD);
  Send::UnregisterMsg(SendType::DeathRefreshTarget, this, &DeathMgr::DeathRefreshTarget);
}

DeathProxy* DeathMgr::CreateDeath() {
  GameObject* go = ObjectPool::Instance().Get("Death", false);
  if (!go) return nullptr;  // the loader has logged the missing template
  auto* death = go->GetComponent<DeathProxy>();
  if (!death) {
    Log::Error("DeathMgr: Prefab/Death has no DeathProxy; the reaper is left out");
    ObjectPool::Instance().Recycle(go, true);
    return nullptr;
  }
  // Listed first, because the place in the row comes from the new size: the third reaper gets
  // index 2. StartMove comes last, since it may set off at once and must do so from that place.
  deathList.push_back(death);
  go->GetTransform().SetPosition(GetPos(static_cast<int>(deathList.size()) - 1));
  death->StartMove();
  return death;
}

Vec3 DeathMgr::GetPos(int index) const {
  float dx = 0.0f;
  // Odd indices go right and even ones left, a step further out per pair: index 3 gives (3 - 1) /
  // 2 + 1 = 2 steps, so +3; index 4 also gives 2 by integer division, so -3.
  if (index > 0) dx = (index % 2 == 1 ? 1.5f : -1.5f) * static_cast<float>((index - 1) / 2 + 1);
  return defaultPos + Vec3{dx, 0.0f, 0.0f};
}

Transform* DeathMgr::GetFirstDeath() const { return deathList.empty() ? nullptr : &deathList.front()->GetTransform(); }

void DeathMgr::StartBattle(MsgArgs) { CreateAll(); }

void DeathMgr::ClearScene() {
  for (DeathProxy* d : deathList) d->PutAway();
  deathList.clear();
}

// With Hire at 3 this calls CreateDeath for made = 0, 1 and 2.
void DeathMgr::CreateAll() {
  const float hire = UpgradeMgr::Instance().GetValue(UpgradeType::Hire);
  // Counts attempts, not successes: a missing template must not loop forever.
  for (int made = 0; hire > static_cast<float>(made); ++made) CreateDeath();
}

void DeathMgr::UpgradeSuccess(MsgArgs args) {
  if (args.empty()) return;
  switch (args[0].AsEnum<UpgradeType>()) {
    case UpgradeType::Hire:
      // One message adds one reaper; the list is not compared with the Hire level.
      CreateDeath();
      break;
    case UpgradeType::Speed:
      for (DeathProxy* d : deathList) {
        d->RefreshSpeed();
        d->ShowUpgrade();
      }
      break;
    case UpgradeType::Capacity:
      for (DeathProxy* d : deathList) {
        d->RefreshCapacity();
        d->ShowUpgrade();
      }
      break;
  }
}

// Wakes a single idle reaper per message.
void DeathMgr::CheckDeath(MsgArgs) {
  for (DeathProxy* d : deathList) {
    if (d->State() == DeathState::Idle) {
      d->StartMove();
      return;
    }
  }
}

void DeathMgr::NewGhost(MsgArgs) {
  for (DeathProxy* d : deathList) {
    if (d->State() == DeathState::Idle || d->State() == DeathState::MoveToKill) {
      d->ChangeTarget();
      return;
    }
  }
}

void DeathMgr::UseAD(MsgArgs args) {
  // The ad type is the second argument. The boost itself is not in the message: RefreshSpeed asks
  // ADMgr for it.
  if (args.size() < 2 || args[1].AsEnum<ADType>() != ADType::Speed) return;
  for (DeathProxy* d : deathList) d->RefreshSpeed();
}

void DeathMgr::DeathRefreshTarget(MsgArgs args) {
  Transform* node = args.empty() ? nullptr : args[0].As<Transform>();
  if (!node) return;
  for (DeathProxy* d : deathList)
    if (d->State() == DeathState::MoveToKill && d->CheckTarget(node)) d->ChangeTarget();
}

}  // namespace reaper

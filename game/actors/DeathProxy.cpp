/*
 * Runs one reaper as a state machine: hunt a victim, strike it, collect ghosts and lead them to
 * the submit point. CheckKillTarget picks the next goal, SwitchState starts the action that
 * belongs to a state, and Update watches the walk and hands over to ArriveNav or GiveUp, which
 * choose the next state. A blow runs through tween callbacks and the attack clip's event rather
 * than through Update. The goal is held in navTarget, which must be set before a walking state is
 * entered. PutAway resets all this for the pool, and StartMove sets the reaper going again.
 */
#include "game/actors/DeathProxy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorHooks.h"
#include "game/actors/AnimEventMgr.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/actors/PeopleProxy.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeMgr.h"

namespace reaper {

namespace {

GameObject* FindChildObject(Transform& t, const char* path) {
  Transform* c = t.Find(path);
  return c ? &c->GetGameObject() : nullptr;
}

PeopleProxy* PeopleOf(Transform* t) { return t ? t->GetGameObject().GetComponent<PeopleProxy>() : nullptr; }
GhostProxy* GhostOf(Transform* t) { return t ? t->GetGameObject().GetComponent<GhostProxy>() : nullptr; }

}  // namespace

void DeathProxy::Awake() {
  GameObject& go = GetGameObject();
  Transform& t = GetTransform();
  anim = go.GetComponentInChildren<Animator>(true);
  nav = go.GetComponent<NavMeshAgent>();
  animEvent = anim ? anim->GetGameObject().GetComponent<AnimEventMgr>() : nullptr;
  model = anim ? anim->GetTransform().Find("Model") : nullptr;
  // The scale at rest is taken once, before any squash; TickSquash multiplies it and EndSquash
  // restores it.
  if (model) modelScale = model->LocalScale();
  cutFX = FindChildObject(t, "fx_Slash");
  upgradeFX = FindChildObject(t, "fx_UpgradeDeath");
  countGO = FindChildObject(t, "ghostCapacity");
  if (Transform* c = t.Find("ghostCapacity/txtCount")) txtCount = c->GetGameObject().GetComponent<Text>();
  trail = FindChildObject(t, "Trail");
  stopDis = kDefaultFirstDis;
  followList.reserve(16);  // capacity tops out at 9
  if (animEvent) animEvent->killAction.Add(this, &DeathProxy::KillTarget);

  const std::string& name = go.Name();
  if (!nav) Log::Error("DeathProxy on " + name + ": no NavMeshAgent; the reaper cannot walk");
  if (!anim) Log::Warning("DeathProxy on " + name + ": no Animator among the children; it will not animate");
  if (!animEvent) Log::Warning("DeathProxy on " + name + ": no AnimEventMgr beside its animator; blows land late");
}

// Expects the state to be Idle, as PutAway leaves it. Speed and capacity are read again before a
// target is picked, because upgrades may have changed while the reaper was in the pool.
void DeathProxy::StartMove() {
  if (trail) trail->SetActive(ADMgr::Instance().speedInUse());
  if (cutFX) cutFX->SetActive(false);
  if (upgradeFX) upgradeFX->SetActive(false);
  if (countGO) countGO->SetActive(false);
  RefreshSpeed();
  RefreshCapacity();
  CheckKillTarget();
}

void DeathProxy::RefreshSpeed() {
  const bool boost = ADMgr::Instance().speedInUse();
  // The upgrade value is a bonus on top of 1: a value of 0.5 with the boost on gives 1.5 * 2 = 3
  // times kDefaultSpeed.
  moveSpeed = kDefaultSpeed * (UpgradeMgr::Instance().GetValue(UpgradeType::Speed) + 1.0f) * (boost ? 2.0f : 1.0f);
  if (nav) nav->SetSpeed(moveSpeed);
  if (trail) trail->SetActive(boost);
}

void DeathProxy::RefreshCapacity() {
  maxCount = static_cast<int>(UpgradeMgr::Instance().GetValue(UpgradeType::Capacity));
  if (countGO && countGO->ActiveSelf()) RefreshBadge();
}

void DeathProxy::RefreshBadge() {
  if (!txtCount) return;
  // The badge's ghost glyph (an image beside the text) says what is counted.
  std::string s = std::to_string(followList.size());
  s += '/';
  s += std::to_string(maxCount);
  txtCount->SetText(std::move(s));
}

bool DeathProxy::CheckMax() const {
  // Full means at or above capacity: with a capacity of 3, two followers leave room and three do
  // not.
  return UpgradeMgr::Instance().GetValue(UpgradeType::Capacity) <= static_cast<float>(followList.size());
}

// A stray ghost goes before a living victim. The chosen one is marked with isTarget, so whoever
// abandons a target before reaching it must clear the mark, as ChangeTarget and GiveUp do.
void DeathProxy::CheckKillTarget() {
  PeopleMgr& people = PeopleMgr::Instance();
  if (Transform* ghost = people.CheckGhost()) {
    navTarget = ghost;
    if (GhostProxy* g = GhostOf(ghost)) g->isTarget = true;
    SwitchState(DeathState::MoveToTakeGhost);
    return;
  }
  if (Transform* person = people.CheckTarget()) {
    navTarget = person;
    if (PeopleProxy* p = PeopleOf(person)) p->isTarget = true;
    SwitchState(DeathState::MoveToKill);
    return;
  }
  // Idle has no entry action, so a walk under way goes on towards its last destination until
  // ArriveNav or GiveUp stops it in their default branches.
  SwitchState(DeathState::Idle);
}

void DeathProxy::ChangeTarget() {
  if (state != DeathState::MoveToKill) return;
  // The mark is cleared before the new search, so the old victim counts as unclaimed in it. The
  // message afterwards lets an idle reaper look for work too, since a victim may have come free.
  if (PeopleProxy* p = PeopleOf(navTarget)) p->isTarget = false;
  CheckKillTarget();
  Send::SendMsg(SendType::CheckDeath, Send::Empty());
}

void DeathProxy::SetMove(bool enable) {
  if (anim) anim->SetBool("Move", enable);
  if (!nav || !nav->IsActiveAndEnabled()) return;
  if (enable && navTarget) nav->SetDestination(navTarget->Position());
  nav->SetStopped(!enable);
  // Each walk gets a fresh watch; otherwise time lost on the previous walk could count against
  // this one.
  if (enable) watch.Restart();
}

void DeathProxy::SwitchState(DeathState s) {
  // Swapping one victim for another stays in MoveToKill and returns here without a new SetMove;
  // the chase step in Update then sends the agent to the new navTarget.
  if (s == state) return;
  // Stored before the entry action, because that action may switch again: TakeGhost calls
  // AddFollow, which can go straight on to MoveToSubmit.
  state = s;
  switch (s) {
    case DeathState::Idle:
    case DeathState::WaitGrave:
      break;
    case DeathState::MoveToKill:
    case DeathState::MoveToTakeGhost:
    case DeathState::MoveToSubmit:
      SetMove(true);
      break;
    case DeathState::MoveFrontKill: {
      if (!navTarget) {
        SwitchState(DeathState::KillPeople);
        break;
      }
      const float a = Random::Global().Range(-45.0f, 45.0f) * Mathf::kDeg2Rad;
      // A point 2 units from the victim, within 45 degrees of its +z side: a = 0 gives an offset
      // of (0, 0, 2), a = 45 degrees about (1.41, 0, 1.41).
      const Vec3 p = navTarget->Position() + Vec3{2.0f * std::sin(a), 0.0f, 2.0f * std::cos(a)};
      Transform& t = GetTransform();
      Tweens::LookAt(t, p, 0.1f);
      const float speed = nav ? nav->Speed() : moveSpeed;
      // Distance over speed keeps the tween at walking pace: 3 units at speed 6 take 0.5 seconds.
      // A speed of zero gives a duration of 0 instead of a division by zero.
      const float duration = speed > 0.0f ? Vec3::Distance(t.Position(), p) / speed : 0.0f;
      // Set directly and not through SetMove, which would also start the agent again while the
      // tween moves the transform.
      if (anim) anim->SetBool("Move", true);
      moveTween = Tweens::Move(t, p, duration).SetEase(Ease::Linear).OnComplete([this] { FrontKillDone(); });
      break;
    }
    case DeathState::KillPeople: {
      if (anim) anim->SetBool("Move", false);
      const Vec3 at = navTarget ? navTarget->Position() : GetTransform().Position();
      Tweens::LookAt(GetTransform(), at, 0.1f).SetEase(Ease::Linear).OnComplete([this] { FaceDone(); });
      break;
    }
    case DeathState::TakeGhost:
      AddFollow(GhostOf(navTarget));
      break;
  }
}

void DeathProxy::FrontKillDone() {
  if (state == DeathState::MoveFrontKill) SwitchState(DeathState::KillPeople);
}

void DeathProxy::FaceDone() {
  // The reaper may have been given another state while it was turning; a late callback must not
  // start an attack then.
  if (state != DeathState::KillPeople) return;
  if (anim) anim->SetTrigger("Atk");
  attacking = true;
  attackTimer = 0.0f;
}

void DeathProxy::Update() {
  const float dt = Time::DeltaTime();
  if (squashTime >= 0.0f) TickSquash(dt);
  const bool walking = nav && nav->IsActiveAndEnabled() && !nav->IsStopped();
  // 1. Arrival, or a walk that gets nowhere.
  if (walking && navTarget) {
    const float d = Vec3::Distance(GetTransform().Position(), navTarget->Position());
    if (d <= stopDis)
      ArriveNav();
    else if (watch.Tick(dt, d))
      GiveUp();
  }
  // Asked again, because ArriveNav or GiveUp may just have ended the walk or begun another.
  const bool stillWalking = nav && nav->IsActiveAndEnabled() && !nav->IsStopped();
  // 2. Chase: prey moves.
  if (stillWalking && navTarget && (state == DeathState::MoveToTakeGhost || state == DeathState::MoveToKill))
    nav->SetDestination(navTarget->Position());
  // 3. The file follows only while its reaper walks.
  if (stillWalking)
    for (GhostProxy* g : followList) g->FollowRefresh();
  // A blow whose clip event never comes still lands.
  if (attacking) {
    attackTimer += dt;
    if (attackTimer >= kAttackPatience) {
      Log::Warning("DeathProxy " + GetGameObject().Name() + ": the attack raised no Kill event; the blow lands anyway");
      KillTarget();
    }
  }
}

void DeathProxy::ArriveNav() {
  // Must come before the switch: the branches below can start a new walk, which a later stop would
  // cancel.
  SetMove(false);
  switch (state) {
    case DeathState::MoveToSubmit: {
      SubmitGhost();
      GuideMgr& guide = GuideMgr::Instance();
      if (guide.IsGuide() && guide.CurGuideType() == GuideType::LookAtDeath)
        Send::SendMsg(SendType::NextGuide, Send::Empty());
      CheckKillTarget();
      break;
    }
    case DeathState::MoveToTakeGhost:
      SwitchState(DeathState::TakeGhost);
      break;
    case DeathState::MoveToKill:
      if (PeopleProxy* p = PeopleOf(navTarget)) p->StopMove();
      // The first kill after a hand-over gets the walk round to the victim's front. Later ones
      // strike from where the reaper stopped, with kDefaultDis as the stopping distance until
      // SubmitGhost sets the first one back.
      if (isFirstKill) {
        isFirstKill = false;
        stopDis = kDefaultDis;
        SwitchState(DeathState::MoveFrontKill);
      } else {
        SwitchState(DeathState::KillPeople);
      }
      break;
    default:
      break;
  }
}

void DeathProxy::GiveUp() {
  const std::string& name = GetGameObject().Name();
  switch (state) {
    case DeathState::MoveToKill:
      Log::Warning("DeathProxy " + name + ": cannot reach its victim; picks again");
      if (PeopleProxy* p = PeopleOf(navTarget)) p->isTarget = false;
      CheckKillTarget();
      break;
    case DeathState::MoveToTakeGhost:
      Log::Warning("DeathProxy " + name + ": cannot reach the stray ghost; picks again");
      if (GhostProxy* g = GhostOf(navTarget)) g->isTarget = false;
      CheckKillTarget();
      break;
    case DeathState::MoveToSubmit:
      // The ghosts find their graves on their own from here.
      Log::Warning("DeathProxy " + name + ": cannot reach the submit point; hands its ghosts over here");
      SetMove(false);
      SubmitGhost();
      CheckKillTarget();
      break;
    default:
      SetMove(false);  // an idle reaper's last walk: it stops where it is
      break;
  }
}

void DeathProxy::AddFollow(GhostProxy* ghost) {
  // A ghost already in the file is ignored, so it cannot take two places or count twice towards
  // capacity.
  if (!ghost || std::find(followList.begin(), followList.end(), ghost) != followList.end()) return;
  followList.push_back(ghost);
  // The index is the ghost's place in the file, counted from 0 for the first one.
  ghost->SetFollow(&GetTransform(), static_cast<int>(followList.size()) - 1);
  if (countGO) countGO->SetActive(true);
  RefreshBadge();
  if (CheckMax()) {
    navTarget = ActorHooks::getSubmitPoint ? ActorHooks::getSubmitPoint() : nullptr;
    if (!navTarget) {
      Log::Warning("DeathProxy " + GetGameObject().Name() + ": no submit point in the world; keeps its ghosts");
      CheckKillTarget();
      return;
    }
    SwitchState(DeathState::MoveToSubmit);
  } else {
    CheckKillTarget();
  }
}

void DeathProxy::SubmitGhost() {
  isFirstKill = true;
  stopDis = kDefaultFirstDis;
  if (countGO) countGO->SetActive(false);
  // The count is taken up front because the loop shortens the list. Ghosts leave in the order they
  // joined, and each is off the list before MoveToGrave runs.
  const std::size_t n = followList.size();
  for (std::size_t i = 0; i < n; ++i) {
    GhostProxy* g = followList.front();
    followList.erase(followList.begin());
    g->MoveToGrave();
  }
}

void DeathProxy::KillTarget() {
  // Both the clip event and the timeout in Update end up here; whichever comes first clears the
  // flag, so a blow lands once.
  if (!attacking) return;  // a stray event from a clip replay
  attacking = false;
  if (model && Engine::Drawing()) squashTime = 0.0f;
  if (cutFX) {
    cutFX->SetActive(false);  // replays the slash on every blow
    cutFX->SetActive(true);
  }
  PeopleProxy* p = PeopleOf(navTarget);
  if (!p || p->State() == PeopleState::Dead) {
    CheckKillTarget();  // the victim is gone (tapped meanwhile): hunt on
    return;
  }
  // The state stays KillPeople after this call; LostGhost relies on that to send the reaper
  // hunting again.
  p->Kill(this);
}

void DeathProxy::TickSquash(float dt) {
  squashTime += dt;
  if (squashTime >= kSquashSeconds || !Engine::Drawing()) {
    EndSquash();
    return;
  }
  // Out to the peak at half time and back, along half a sine.
  const float k = std::sin(Mathf::kPi * squashTime / kSquashSeconds);
  const float wide = 1.0f + (kSquashWide - 1.0f) * k;
  const float flat = 1.0f + (kSquashFlat - 1.0f) * k;
  // No null check is needed: KillTarget starts the squash clock only when there is a model.
  model->SetLocalScale({modelScale.x * wide, modelScale.y * flat, modelScale.z * wide});
}

void DeathProxy::EndSquash() {
  // A negative squashTime means no squash is running, so calling this twice does no harm.
  if (squashTime < 0.0f) return;
  squashTime = -1.0f;
  if (model) model->SetLocalScale(modelScale);
}

// Update no longer runs on a disabled reaper, so a squash cut short would leave the model out of
// shape.
void DeathProxy::OnDisable() { EndSquash(); }

void DeathProxy::LostGhost() {
  if (state == DeathState::KillPeople) CheckKillTarget();
}

void DeathProxy::ShowUpgrade() {
  if (!upgradeFX) return;
  // An effect that is already active would not react to SetActive(true), so it is restarted
  // instead.
  if (upgradeFX->ActiveSelf()) {
    if (auto* ps = upgradeFX->GetComponent<ParticleSystem>()) ps->Restart();
  } else {
    upgradeFX->SetActive(true);
  }
}

void DeathProxy::PutAway() {
  EndSquash();
  // Both kills are needed: moveTween holds just the walk to the victim's front, while the turning
  // tweens have no handle and are found by their transform. They go before the reset so that no
  // callback reaches a pooled reaper.
  moveTween.Kill();
  Tweens::Kill(&GetTransform());
  // The ghosts are dropped from the file here, not sent to their graves as in SubmitGhost.
  followList.clear();
  navTarget = nullptr;
  attacking = false;
  attackTimer = 0.0f;
  isFirstKill = true;
  stopDis = kDefaultFirstDis;
  // Written directly, as no entry action is wanted. A leftover walking state would make
  // SwitchState ignore the same state on the next StartMove, and the reaper would not set off.
  state = DeathState::Idle;
  if (anim) {
    anim->SetBool("Move", false);
  }
  if (nav && nav->IsActiveAndEnabled()) nav->SetStopped(true);
  if (countGO) countGO->SetActive(false);
  ObjectPool::Instance().Recycle(&GetGameObject(), true);
}

}  // namespace reaper

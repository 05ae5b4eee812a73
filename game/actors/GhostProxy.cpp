/*
 * Runs a ghost as a state machine. SwitchState does the entry work of a state, Update compares the
 * distance to navTarget with kStopDis, and ArriveNav picks what follows when a walk ends. Outside
 * calls move it between a reaper's file, a grave's queue and the walk in. Entering the last state
 * pays, sinks the ghost and ends in Recycle, which also zeroes the gain, so SetGain has to come
 * again for the next use and before the ghost enters.
 */
#include "game/actors/GhostProxy.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/actors/ActorHooks.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/GainProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"

namespace reaper {

void GhostProxy::Awake() {
  // A ghost turns to its grave by a tween: its guard comes with it now.
  TweenManager::Guard(GetTransform());
  nav = GetGameObject().GetComponent<NavMeshAgent>();
  if (!nav) Log::Error("GhostProxy on " + GetGameObject().Name() + ": no NavMeshAgent; the ghost cannot move");
}

void GhostProxy::StartMove(DeathProxy* death) {
  if (death) {
    death->AddFollow(this);
    return;
  }
  SwitchState(GhostState::MoveAround);
  Send::SendMsg(SendType::NewGhost, Send::Empty());
}

void GhostProxy::SetFollow(Transform* target, int index) {
  followTarget = target;
  followIndex = index;
  // While the state is still MoveAround this only stores followSpeed; the switch to Follow below
  // hands it to the agent. For a ghost already following, that switch does nothing and this call
  // sets the speed.
  RefreshSpeed();
  // A wander pause left running would send the follower off to MoveAround when it ran out.
  canCountMoveWait = false;
  if (nav) nav->SetEnabled(true);
  SwitchState(GhostState::Follow);
}

void GhostProxy::FollowRefresh() {
  if (!followTarget || state != GhostState::Follow) return;
  // Places are counted straight back from the same target: index 0 stands 1.25 behind it, index 2
  // stands 3.75 behind.
  const Vec3 back = followTarget->Forward() * (kFollowDis * static_cast<float>(followIndex + 1));
  SetMove(true, followTarget->Position() - back);
}

void GhostProxy::RefreshSpeed() {
  const bool boost = ADMgr::Instance().speedInUse();
  // With an upgrade value of 0.2 the speed is 5 * 1.2 = 6, and 12 while the boost runs.
  followSpeed = kDefaultSpeed * (UpgradeMgr::Instance().GetValue(UpgradeType::Speed) + 1.0f) * (boost ? 2.0f : 1.0f);
  if (state != GhostState::MoveAround && nav) nav->SetSpeed(followSpeed);
}

void GhostProxy::SetMove(bool enable, Vec3 pos) {
  // With the agent off, only the goal is noted: no destination is set and the progress watch is
  // not restarted.
  if (!nav || !nav->IsActiveAndEnabled()) {
    navTarget = enable ? pos : Vec3::Zero();
    return;
  }
  nav->SetStopped(!enable);
  if (enable) {
    navTarget = pos;
    nav->SetDestination(pos);
    watch.Restart();
  } else {
    navTarget = Vec3::Zero();
  }
}

void GhostProxy::MoveToGrave() {
  const int index = WorldMgr::Instance().GetLeastGraveIndex();
  IGraveSpot* spot = index >= 0 && ActorHooks::getWaitGrave ? ActorHooks::getWaitGrave(index) : nullptr;
  Transform* wait = spot ? spot->GetWaitPoint() : nullptr;
  if (!wait) {
    // No grave takes ghosts yet: wander (claimed, so no reaper carries it
    // back) and look again every second; nothing is sent for no grave.
    if (!waitingForGrave) Log::Info("GhostProxy: no unlocked grave takes ghosts; the ghost waits until one opens");
    waitingForGrave = true;
    graveRetryTimer = 0.0f;
    isTarget = true;
    followTarget = nullptr;
    followIndex = -1;
    if (nav) nav->SetEnabled(true);
    SwitchState(GhostState::MoveAround);
    return;
  }
  waitingForGrave = false;
  canCountMoveWait = false;
  followTarget = nullptr;
  graveIndex = index;
  if (nav) {
    nav->SetEnabled(true);
    // A ghost that was wandering still has kAroundSpeed, and entering MoveToLine sets no speed.
    nav->SetSpeed(followSpeed);
  }
  Send::SendMsg(SendType::AddOffsetCount, {MsgValue(index), MsgValue(1)});
  // Both are set before AddGraveWait goes out, because WaitRefresh cannot start the walk without
  // waitPoint.
  targetGrave = spot;
  waitPoint = wait;
  Send::SendMsg(SendType::AddGraveWait, {MsgValue(index), MsgValue(static_cast<IGraveGhost*>(this))});
}

void GhostProxy::WaitRefresh(int place) {
  SwitchState(GhostState::MoveToLine);
  if (!waitPoint) return;
  // Place 0 is the wait point itself; place 2 is 2.5 units back along world z.
  SetMove(true, waitPoint->Position() - Vec3{0.0f, 0.0f, kFollowDis * static_cast<float>(place)});
}

void GhostProxy::SwitchState(GhostState s) {
  // Entering the current state again does nothing, so a wanderer gets its next spot through
  // SetMove, not through this method.
  if (s == state) return;
  state = s;
  switch (s) {
    case GhostState::Idle:
    case GhostState::MoveToLine:
    case GhostState::EnterCount:
      break;
    case GhostState::Follow:
      if (nav) nav->SetSpeed(followSpeed);
      break;
    case GhostState::MoveAround:
      if (nav) {
        nav->SetSpeed(kAroundSpeed);
        if (!nav->Enabled()) nav->SetEnabled(true);
      }
      navTarget = PeopleMgr::Instance().GetGhostAroundPos();
      SetMove(true, navTarget);
      break;
    case GhostState::MoveWait:
      canCountMoveWait = true;
      break;
    case GhostState::WaitLine:
      moveTween = Tweens::Rotate(GetTransform(), Vec3::Zero(), 0.2f).OnComplete([this] { FacedGrave(); });
      break;
    case GhostState::MoveEnter: {
      Transform* into = targetGrave ? targetGrave->GetIntoPoint() : nullptr;
      // Without an entry point the goal is where the ghost stands, so the next Update with a
      // running agent counts it as arrived.
      SetMove(true, into ? into->Position() : GetTransform().Position());
      break;
    }
    case GhostState::Enter:
      Pay();
      break;
  }
}

void GhostProxy::FacedGrave() {
  // The ghost may have been told to move up while it was still turning; that turn's end is then
  // ignored, and arriving at the new place starts another.
  if (state == GhostState::WaitLine && targetGrave) targetGrave->CheckFirst(this);
}

void GhostProxy::Update() {
  const float dt = Time::DeltaTime();
  if (nav && nav->IsActiveAndEnabled() && !nav->IsStopped()) {
    const float d = Vec3::Distance(GetTransform().Position(), navTarget);
    if (d <= kStopDis) {
      ArriveNav();
    } else if (state != GhostState::Follow && watch.Tick(dt, d)) {
      const std::string& name = GetGameObject().Name();
      if (state == GhostState::MoveAround) {
        Log::Warning("GhostProxy " + name + ": cannot reach its wander spot; picks another");
        SetMove(true, PeopleMgr::Instance().GetGhostAroundPos());
      } else {
        // Its place in the queue or the grave's door is off the mesh: stand
        // (or go in) from here rather than walk on for good.
        Log::Warning("GhostProxy " + name + ": cannot reach its place at the grave; goes on from here");
        ArriveNav();
      }
    }
  }
  if (canCountMoveWait) {
    moveWaitTimer += dt;
    if (moveWaitTimer >= kMoveWaitDuration) {
      canCountMoveWait = false;
      moveWaitTimer = 0.0f;
      SwitchState(GhostState::MoveAround);
    }
  }
  if (waitingForGrave) {
    graveRetryTimer += dt;
    if (graveRetryTimer >= kGraveRetry) {
      graveRetryTimer = 0.0f;
      if (state == GhostState::MoveAround || state == GhostState::MoveWait) MoveToGrave();
    }
  }
}

void GhostProxy::ArriveNav() {
  // Stopping comes first: the branches below may start a new walk, which a later stop would
  // cancel.
  SetMove(false);
  switch (state) {
    case GhostState::MoveEnter:
      SwitchState(GhostState::Enter);
      break;
    case GhostState::MoveToLine:
      SwitchState(GhostState::WaitLine);
      break;
    case GhostState::MoveAround:
      if (Random::Global().Range(0, 2) == 1)
        SwitchState(GhostState::MoveWait);
      else
        SetMove(true, PeopleMgr::Instance().GetGhostAroundPos());
      break;
    default:
      break;  // a follower that caught up waits for its reaper to move on
  }
}

void GhostProxy::Pay() {
  const bool doubled = ADMgr::Instance().doubleGainInUse();
  CurrencyMgr& currency = CurrencyMgr::Instance();
  // A gain of 50 adds 100 gold while doubled, yet the pop-up below is still given 50.
  currency.SetGold(currency.Gold() + gain * (doubled ? 2.0 : 1.0));
  Transform& t = GetTransform();
  GainProxy::Spawn(targetGrave, t.Position() + Vec3{0.0f, 3.0f, 0.0f}, gain);
  if (nav) nav->SetEnabled(false);
  if (Transform* fx = targetGrave ? targetGrave->GetFXPoint() : nullptr)
    if (GameObject* soul = ObjectPool::Instance().Get("Particle", "fx_soulTomb", false))
      soul->GetTransform().SetPosition(fx->Position());
  Vec3 down = t.Position();
  // This is a world height, not a depth below the ghost.
  down.y = -3.0f;
  moveTween = Tweens::Move(t, down, 0.5f).SetEase(Ease::Linear).OnComplete([this] { SinkDone(); });
}

void GhostProxy::SinkDone() {
  GuideMgr& guide = GuideMgr::Instance();
  if (guide.IsGuide() && guide.CurGuideType() == GuideType::LookAtGhost)
    Send::SendMsg(SendType::NextGuide, Send::Empty());
  // Sent before Recycle, while the ghost still has its grave and gain.
  Send::SendMsg(SendType::RemoveGhost, {MsgValue(this)});
  Recycle();
}

void GhostProxy::Recycle() {
  // Tweens end first, so no completion calls FacedGrave or SinkDone on a pooled ghost.
  moveTween.Kill();
  Tweens::Kill(&GetTransform());
  if (nav) nav->SetEnabled(false);
  navTarget = Vec3::Zero();
  followTarget = nullptr;
  waitPoint = nullptr;
  targetGrave = nullptr;
  isTarget = false;
  waitingForGrave = false;
  // If MoveAround were left here, StartMove's switch to it would return early and the reused stray
  // would not set off.
  state = GhostState::Idle;
  followIndex = -1;
  gain = 0.0;
  ObjectPool::Instance().Recycle(&GetGameObject(), true);
}

}  // namespace reaper

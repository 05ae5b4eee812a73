/*
 * Drives a bat that flies out, screams at grave queues one after another and flies home. StartMove
 * tweens it to a first point and enters Move; PickGrave then sends the NavMeshAgent to a spot
 * beside a grave, Update notices the arrival and enters Scard, and after scardDuration it returns
 * to Move. StopWork ends the cycle from any state. Tweens and agent move the same transform, so
 * the agent is enabled only from the end of the outward flight until StopWork.
 */
#include "game/actors/BatProxy.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/actors/ActorHooks.h"
#include "game/actors/AnimEventMgr.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/model/WorldMgr.h"
#include "game/ui/WindowMgr.h"

namespace reaper {

namespace {
constexpr float kTurnToGrave = 0.2f;  // seconds to face the queue before screaming
constexpr float kTurnHome = 0.1f;
constexpr float kSettle = 0.2f;  // seconds to turn back into the resting pose

GameObject* FindChild(GameObject& root, const char* path) {
  Transform* t = root.GetTransform().Find(path);
  if (!t) Log::Warning(std::string("BatProxy: ") + root.Name() + "/" + path + " is missing; the bat does without it");
  return t ? &t->GetGameObject() : nullptr;
}

// Distance that ignores height: (0, 5, 0) and (3, 0, 4) are 5 apart.
float Flat(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void BatProxy::Awake() {
  GameObject& go = GetGameObject();
  nav = go.GetComponent<NavMeshAgent>();
  if (!nav) Log::Warning("BatProxy: " + go.Name() + " has no NavMeshAgent; it can fly home but not between graves");
  anim = go.GetComponentInChildren<Animator>(true);
  idleFX = FindChild(go, "fx_Demon");
  if (GameObject* trigger = FindChild(go, "Trigger")) clickTrigger = trigger->GetComponent<ClickTriggerProxy>();
  if (GameObject* loud = FindChild(go, "Bat/fx_Loud")) scardFX = loud->GetComponent<ParticleSystem>();
  if (anim) animEvent = anim->GetGameObject().GetComponent<AnimEventMgr>();
  // The agent only steers between graves; at rest and on the flights to and
  // from work the bat is moved straight by tweens.
  if (nav) nav->SetEnabled(false);
  SetRestingLook(true);
  if (clickTrigger) clickTrigger->clickAction.Add(this, &BatProxy::OnClick);
  if (animEvent) animEvent->scardFX.Add(this, &BatProxy::ScardFX);
}

void BatProxy::OnDestroy() {
  if (clickTrigger) clickTrigger->clickAction.Remove(this, &BatProxy::OnClick);
  if (animEvent) animEvent->scardFX.Remove(this, &BatProxy::ScardFX);
  // The tween callbacks capture `this`, so they must not run once the bat is gone.
  Tweens::Kill(&GetTransform());
}

// The click trigger and idle effect are on only at rest. The scream effect is only ever switched
// off here; ScardFX switches it on.
void BatProxy::SetRestingLook(bool resting) {
  if (clickTrigger) clickTrigger->GetGameObject().SetActive(resting);
  if (idleFX) idleFX->SetActive(resting);
  if (resting && scardFX) scardFX->GetGameObject().SetActive(false);
}

float BatProxy::FlightSeconds(Vec3 to) const {
  // Falls back to 1 unit per second without a usable speed, which also avoids dividing by zero: 12
  // units take 3 seconds at speed 4 and 12 seconds at the fallback.
  const float speed = nav && nav->Speed() > 0.0f ? nav->Speed() : 1.0f;
  return (to - GetTransform().Position()).Magnitude() / speed;
}

void BatProxy::Trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

void BatProxy::StartMove(Vec3 target) {
  SetRestingLook(false);
  Transform& t = GetTransform();
  // Ends a flight home that is still running, whose completion would otherwise bring back the
  // resting look.
  Tweens::Kill(&t);
  Tweens::Move(t, target, FlightSeconds(target)).SetEase(Ease::Linear).OnComplete([this] {
    // Must come before SwitchState, because PickGrave gives a destination only to an enabled
    // agent.
    if (nav) nav->SetEnabled(true);
    SwitchState(BatState::Move);
  });
}

void BatProxy::SwitchState(BatState next) {
  if (next == state) return;
  state = next;
  switch (next) {
    case BatState::Idle:
      break;
    case BatState::Move:
      Trigger("Move");
      if (scardFX) scardFX->GetGameObject().SetActive(false);
      PickGrave();
      break;
    case BatState::Scard: {
      // A stopped agent also fails the arrival test in Update, so the bat does not arrive again
      // while it screams.
      if (nav) nav->SetStopped(true);
      canCountScard = true;
      // The count starts on arrival, so scardDuration includes the 0.2 seconds of turning before
      // the scream.
      scardTimer = 0.0f;
      Transform* wait = targetGrave ? targetGrave->GetWaitPoint() : nullptr;
      if (wait) {
        Tweens::LookAt(GetTransform(), wait->Position(), kTurnToGrave).OnComplete([this] { Trigger("Scard2"); });
      } else {
        Trigger("Scard2");
      }
      break;
    }
  }
}

void BatProxy::PickGrave() {
  idleSearch_ = 0.0f;
  const int index = WorldMgr::Instance().GetMostGraveIndex();
  // -1 means no grave works yet: there is nothing to visit, so the bat waits
  // where it is and looks again a scream's length later.
  targetGrave = index >= 0 && ActorHooks::getWaitGrave ? ActorHooks::getWaitGrave(index) : nullptr;
  Transform* grave = targetGrave ? targetGrave->GetPoint() : nullptr;
  if (!grave) {
    targetGrave = nullptr;
    // Zero doubles as the "no target" mark that Update tests before measuring arrival.
    navTarget = Vec3::Zero();
    if (nav && nav->IsActiveAndEnabled()) nav->SetStopped(true);
    return;
  }
  // The sine of 0 to 180 degrees is never negative, so the bat hovers on the grave's +x side at
  // distance scardDis: 0 degrees gives an offset of (0, 0, scardDis) and 90 degrees gives
  // (scardDis, 0, 0).
  const float a = Random::Global().Range(0.0f, 180.0f) * Mathf::kDeg2Rad;
  navTarget = grave->Position() + Vec3{scardDis * std::sin(a), 0.0f, scardDis * std::cos(a)};
  if (nav && nav->IsActiveAndEnabled()) {
    nav->SetDestination(navTarget);
    nav->SetStopped(false);
  }
}

void BatProxy::Update() {
  if (state == BatState::Move && !targetGrave && nav && nav->IsActiveAndEnabled()) {
    idleSearch_ += Time::DeltaTime();
    if (idleSearch_ >= scardDuration) PickGrave();
  }
  // The hover point is on the ground; the bat's body flies above its own
  // transform, so arrival is measured across the ground.
  if (nav && nav->IsActiveAndEnabled() && !nav->IsStopped() && navTarget != Vec3::Zero() &&
      Flat(GetTransform().Position(), navTarget) <= stopDis) {
    SwitchState(BatState::Scard);
  }
  if (canCountScard) {
    scardTimer += Time::DeltaTime();
    if (scardTimer >= scardDuration) {
      scardTimer = 0.0f;
      canCountScard = false;
      // Entering Move picks again, so the next visit follows the queues as they are now and may be
      // to the same grave.
      SwitchState(BatState::Move);
    }
  }
}

void BatProxy::StopWork(Vec3 startPos, Vec3 startEuler) {
  if (nav) nav->SetEnabled(false);
  Transform& t = GetTransform();
  Tweens::Kill(&t);
  navTarget = Vec3::Zero();
  targetGrave = nullptr;
  canCountScard = false;
  scardTimer = 0.0f;
  // Needs the old state, so it comes before the reset to Idle. Only a screaming bat has to be put
  // back into its flying animation.
  if (state == BatState::Scard) Trigger("Move");
  // Idle already holds during the flight home, but the click trigger stays inactive until the last
  // tween ends.
  state = BatState::Idle;
  Tweens::LookAt(t, startPos, kTurnHome);
  // `startEuler` is captured by value because the callback runs after this call has returned.
  Tweens::Move(t, startPos, FlightSeconds(startPos)).SetEase(Ease::Linear).OnComplete([this, startEuler] {
    Tweens::Rotate(GetTransform(), startEuler, kSettle).OnComplete([this] {
      SetRestingLook(true);
      Trigger("Idle");
    });
  });
}

void BatProxy::OnClick() {
  if (state != BatState::Idle) return;
  WindowMgr::Instance().OpenWindow("ADEvilWindow");
}

void BatProxy::ScardFX() {
  if (!scardFX) return;
  GameObject& fx = scardFX->GetGameObject();
  // SetActive(true) would change nothing on an effect that is already active, so a repeated scream
  // restarts it instead.
  if (fx.ActiveSelf())
    scardFX->Restart();
  else
    fx.SetActive(true);
}

}  // namespace reaper

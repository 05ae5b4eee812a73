/*
 * Runs a pooled person through one life after another: a tween takes it out of the door, the nav
 * agent makes it wander, and Kill or ClickKill ends it. SwitchState does the work of entering a
 * state, while Update watches for arrival and runs the timers for pause, skull and recycling.
 * During death the animation events lead to CreateGhost, which asks PeopleMgr for the ghost
 * through the bus. Recycle then sinks the body and SinkDone hands it to the pool; PutAway goes
 * there directly. SetPoint starts every life and expects the state to be Idle.
 */
#include "game/actors/PeopleProxy.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/actors/AnimEventMgr.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/PeopleMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/GuideMgr.h"

namespace reaper {

namespace {

// Indexed by deadType - 1. The order matters, as GetGhostPoint picks fxPoint2 when deadType is 3,
// which is "Death3".
constexpr const char* kDeathTriggers[] = {"Death1", "Death2", "Death3", "Death4"};

GameObject* FindChildObject(Transform& t, const char* path) {
  Transform* c = t.Find(path);
  return c ? &c->GetGameObject() : nullptr;
}

// Effects are dressing: a missing template has been logged by the loader.
void PlayEffect(const char* name, Vec3 at) {
  if (GameObject* fx = ObjectPool::Instance().GetGO("Particle", name, ObjectPool::Instance().PoolTrans(), false))
    fx->GetTransform().SetPosition(at);
}

}  // namespace

// Looks up the parts once and reports the missing ones. Those stay null, which is why the other
// methods test each part before using it.
void PeopleProxy::Awake() {
  GameObject& go = GetGameObject();
  Transform& t = GetTransform();
  nav = go.GetComponent<NavMeshAgent>();
  anim = go.GetComponentInChildren<Animator>(true);
  collider = go.GetComponent<Collider>();
  clickTrigger = go.GetComponent<ClickTriggerProxy>();
  animEvent = anim ? anim->GetGameObject().GetComponent<AnimEventMgr>() : nullptr;
  shadow = FindChildObject(t, "shadowPeople");
  fxPoint1 = t.Find("FXPoint1");
  fxPoint2 = t.Find("FXPoint2");
  skullGO = FindChildObject(t, "charSkeleton/Skeleton_011");
  if (Transform* s = t.Find("charSkeleton")) skullAnim = s->GetGameObject().GetComponent<Animator>();
  // The body the skull replaces: the animated "Model", else the first mesh under the animator.
  if (anim) {
    if (Transform* model = anim->GetTransform().Find("Model"))
      peopleGO = &model->GetGameObject();
    else if (auto* body = anim->GetGameObject().GetComponentInChildren<MeshRenderer>(true))
      peopleGO = &body->GetGameObject();
  }

  const std::string& name = go.Name();
  if (!nav) Log::Error("PeopleProxy on " + name + ": no NavMeshAgent; the person cannot wander");
  if (!anim) Log::Warning("PeopleProxy on " + name + ": no Animator among the children; it will not animate");
  if (!animEvent)
    Log::Warning("PeopleProxy on " + name +
                 ": no AnimEventMgr beside the body animator; its ghost comes at the recycle");
  if (!collider || !clickTrigger)
    Log::Warning("PeopleProxy on " + name + ": no collider or ClickTriggerProxy; taps miss it");

  if (nav) {
    // The door tween uses the agent's own speed, so the person does not change pace when the agent
    // takes over.
    moveSpeed = nav->Speed();
    nav->SetEnabled(false);  // the walk out of the door is a tween; the agent takes over outside
  }
  // Taps stay off until MoveOutHouseDone turns the collider on.
  SetCollider(false);
  // Subscribed here and not in SetPoint, which runs once for each life: there the handlers would
  // pile up as the object is reused.
  if (clickTrigger) clickTrigger->clickAction.Add(this, &PeopleProxy::ClickKill);
  if (animEvent) {
    animEvent->createGhost.Add(this, &PeopleProxy::CreateGhost);
    animEvent->createFX.Add(this, &PeopleProxy::CreateFX);
  }
}

void PeopleProxy::SetCollider(bool on) {
  if (collider) collider->SetEnabled(on);
}

void PeopleProxy::SetMoveAnim(bool move) {
  if (anim) anim->SetBool("Move", move);
}

void PeopleProxy::SetActiveChild(GameObject* o, bool active) {
  if (o) o->SetActive(active);
}

// Clears what the last life left behind, except isTarget and the countdown flags, which Recycle
// and PutAway reset. The held flag is written directly because SetHeld could also touch the agent
// and the animation.
void PeopleProxy::SetPoint(Transform* out, bool right) {
  held = false;
  outPoint = out;
  isRight = right;
  ghostMade = false;
  followTarget = nullptr;
  SetMoveAnim(true);
  SetActiveChild(shadow, true);
  // Shown for an instant first: a skull wakes (building its model) on its
  // first showing, which belongs to the person's making, not to its death.
  if (skullGO && !skullGO->ActiveSelf()) SetActiveChild(skullGO, true);
  SetActiveChild(skullGO, false);
  SetActiveChild(peopleGO, true);
  SwitchState(PeopleState::MoveOutHouse);
}

void PeopleProxy::SwitchState(PeopleState s) {
  // A second blow on a dying person stops here, so it neither draws another death animation nor
  // triggers it again.
  if (s == state) return;
  state = s;
  switch (s) {
    case PeopleState::Idle:
      break;
    case PeopleState::MoveOutHouse: {
      Transform& t = GetTransform();
      const Vec3 to = outPoint ? outPoint->Position() : t.Position();
      // 6 units at speed 2 take 3 seconds. A speed of zero gives a duration of 0 instead of a
      // division by zero.
      const float duration = moveSpeed > 0.0f ? Vec3::Distance(t.Position(), to) / moveSpeed : 0.0f;
      walkTween = Tweens::Move(t, to, duration).SetEase(Ease::Linear).OnComplete([this] { MoveOutHouseDone(); });
      break;
    }
    case PeopleState::MoveAround:
      // Someone held during a pause comes out of it standing. WalkTo still sets the destination
      // but keeps the agent stopped, so the walk can go on at release.
      SetMoveAnim(!held);
      navTarget = PeopleMgr::Instance().GetPeopleAroundPos(isRight);
      if (nav) nav->SetEnabled(true);
      WalkTo(navTarget);
      break;
    case PeopleState::MoveWait:
      SetMoveAnim(false);
      canCountMoveWait = true;
      break;
    case PeopleState::Dead: {
      // Cleared so that HoldPeople does not take this person for one still held.
      held = false;
      if (nav && nav->IsActiveAndEnabled()) nav->SetStopped(true);
      deadType = Random::Global().Range(1, 5);
      const char* trigger = kDeathTriggers[deadType - 1];
      if (anim) anim->SetTrigger(trigger);
      if (skullAnim) skullAnim->SetTrigger(trigger);
      canCountRecycle = true;
      canSkull = true;
      // Without this, a pause running at the moment of death would end in Update and send the dead
      // person wandering again.
      canCountMoveWait = false;
      SetActiveChild(shadow, false);
      break;
    }
  }
}

void PeopleProxy::MoveOutHouseDone() {
  if (state != PeopleState::MoveOutHouse) return;  // died on the doorstep
  SwitchState(PeopleState::MoveAround);
  SetCollider(true);
  // Sent after the switch to MoveAround, because CheckTarget passes over people who are still
  // walking out.
  Send::SendMsg(SendType::CheckDeath, Send::Empty());
}

void PeopleProxy::WalkTo(Vec3 target) {
  // The best distance so far belongs to the old goal; measured against it, a farther new goal
  // would look like no progress.
  watch.Restart();
  if (!nav) return;
  nav->SetDestination(target);
  // For a person not held this also starts the agent again after ArriveNav stopped it.
  nav->SetStopped(held);
}

Vec3 PeopleProxy::BodyCenter() const {
  return collider ? collider->ComputeWorldShape().center : GetTransform().Position();
}

float PeopleProxy::BodyRadius() const {
  if (!collider) return 0.0f;
  const WorldShape shape = collider->ComputeWorldShape();
  if (shape.kind == WorldShape::Kind::Sphere) return shape.radius;
  // Other shapes count as a ball of their largest half extent: 0.4, 0.9 and 0.3 give 0.9.
  return std::max(shape.halfExtents.x, std::max(shape.halfExtents.y, shape.halfExtents.z));
}

bool PeopleProxy::Tappable() const {
  return (state == PeopleState::MoveAround || state == PeopleState::MoveWait) && !isTarget && collider &&
         collider->IsActiveAndEnabled();
}

// Outside MoveAround only the flag changes; it takes effect when that state is next entered.
void PeopleProxy::SetHeld(bool hold) {
  if (held == hold) return;
  held = hold;
  if (state != PeopleState::MoveAround) return;  // pausing stands anyway; others are not walking
  // A reaper that reached this person stopped it for good (tap target off).
  if (!held && (isTarget || (collider && !collider->IsActiveAndEnabled()))) return;
  if (nav && nav->IsActiveAndEnabled()) nav->SetStopped(held);
  SetMoveAnim(!held);
  watch.Restart();
}

void PeopleProxy::Update() {
  const float dt = Time::DeltaTime();
  // 1. Arrival, or a walk that gets nowhere.
  if (nav && nav->IsActiveAndEnabled() && !nav->IsStopped() && !(navTarget == Vec3::Zero())) {
    // A navTarget of zero means that there is no goal. The wander draws cannot produce it, since
    // their z starts at 14.
    const float d = Vec3::Distance(GetTransform().Position(), navTarget);
    if (d <= kStopDis) {
      ArriveNav();
    } else if (state == PeopleState::MoveAround && watch.Tick(dt, d)) {
      Log::Warning("PeopleProxy " + GetGameObject().Name() + ": cannot reach its wander spot; picks another");
      navTarget = PeopleMgr::Instance().GetPeopleAroundPos(isRight);
      WalkTo(navTarget);
    }
  }
  // 2. Recycle timer.
  if (canCountRecycle) {
    recycleTimer += dt;
    if (recycleTimer >= kRecycleDuration) {
      recycleTimer = 0.0f;
      canCountRecycle = false;
      Recycle();
    }
  }
  // 3. Skull timer.
  if (canSkull) {
    skullTimer += dt;
    if (skullTimer >= kSkullDuration) {
      skullTimer = 0.0f;
      canSkull = false;
      ChangeToSkull();
    }
  }
  // 4. Pause timer. It is cleared only when it fires, so a pause cut short
  // by death leaves its count to the next pause of this pooled person.
  if (canCountMoveWait) {
    moveWaitTimer += dt;
    if (moveWaitTimer >= kMoveWaitDuration) {
      canCountMoveWait = false;
      moveWaitTimer = 0.0f;
      SwitchState(PeopleState::MoveAround);
      // Reapers that went idle while everyone paused wake up for this person.
      Send::SendMsg(SendType::CheckDeath, Send::Empty());
    }
  }
}

void PeopleProxy::ArriveNav() {
  if (nav) nav->SetStopped(true);
  if (state != PeopleState::MoveAround) return;
  // The draw is 0 or 1, so about half of the arrivals lead to a pause and the rest to another
  // walk.
  if (Random::Global().Range(0, 2) == 1) {
    SwitchState(PeopleState::MoveWait);
  } else {
    navTarget = PeopleMgr::Instance().GetPeopleAroundPos(isRight);
    WalkTo(navTarget);
  }
}

// The reaper is remembered because the ghost is made later: CreateGhost passes it on to PeopleMgr.
void PeopleProxy::Kill(DeathProxy* death) {
  followTarget = death;
  SwitchState(PeopleState::Dead);
}

// The state is left as it was, so the disabled collider is what tells Tappable and SetHeld that
// this person has been stopped. Clearing the pause countdown keeps a pausing person from walking
// off again.
void PeopleProxy::StopMove() {
  if (nav && nav->IsActiveAndEnabled()) nav->SetStopped(true);
  SetMoveAnim(false);
  SetCollider(false);
  canCountMoveWait = false;
}

void PeopleProxy::ClickKill() {
  GuideMgr& guide = GuideMgr::Instance();
  if (guide.IsGuide()) {
    // During the tutorial a tap kills at the ClickPeople step only, and that kill also moves the
    // tutorial on.
    if (guide.CurGuideType() != GuideType::ClickPeople) return;
    Send::SendMsg(SendType::NextGuide, Send::Empty());
  }
  PlayEffect("fx_Slash", GetTransform().Position() + Vec3{2.0f, 2.33f, -1.0f});
  SetCollider(false);
  isTarget = true;
  // With no reaper to follow, the ghost will wander.
  followTarget = nullptr;
  SwitchState(PeopleState::Dead);
  // Sent last, with the person claimed and dead, so a search through CheckTarget made in answer
  // cannot return it.
  Send::SendMsg(SendType::DeathRefreshTarget, {MsgValue(&GetTransform())});
}

Transform* PeopleProxy::GetGhostPoint() const {
  Transform* p = deadType == 3 ? fxPoint2 : fxPoint1;
  // Never null, which CreateFX and ChangeToSkull rely on when they read the position unchecked.
  return p ? p : &GetTransform();
}

void PeopleProxy::CreateFX() {
  if (state != PeopleState::Dead) return;
  PlayEffect("fx_GhostStream", GetGhostPoint()->Position());
}

void PeopleProxy::CreateGhost() {
  if (state != PeopleState::Dead || ghostMade) return;
  // Set before sending, so that the animation event and the fallback in Recycle together make one
  // ghost for each death.
  ghostMade = true;
  Send::SendMsg(SendType::RemovePeople, {MsgValue(this), MsgValue(followTarget)});
}

void PeopleProxy::ChangeToSkull() {
  PlayEffect("fx_deathSmoke", GetGhostPoint()->Position());
  SetActiveChild(skullGO, true);
  SetActiveChild(peopleGO, false);
}

void PeopleProxy::Recycle() {
  if (!ghostMade) {
    // The death clip never raised its event (missing clip or event): without
    // this the person would stay listed and its reaper would wait for good.
    Log::Warning("PeopleProxy " + GetGameObject().Name() + ": the death animation made no ghost; made at the recycle");
    // Has to run before the state becomes Idle, as CreateGhost does nothing unless the person is
    // Dead.
    CreateGhost();
  }
  state = PeopleState::Idle;
  // From here a tween moves the body, as it did at the door, so the agent has to let go of it.
  if (nav) nav->SetEnabled(false);
  isTarget = false;
  canCountRecycle = false;
  canSkull = false;
  navTarget = Vec3::Zero();
  Transform& t = GetTransform();
  Vec3 down = t.Position();
  down.y = -2.0f;
  walkTween = Tweens::Move(t, down, 2.0f).OnComplete([this] { SinkDone(); });
}

void PeopleProxy::SinkDone() { ObjectPool::Instance().Recycle(&GetGameObject(), true); }

void PeopleProxy::PutAway() {
  // Tweens go first: a door walk or sinking left running would later call its completion on an
  // object already back in the pool.
  walkTween.Kill();
  Tweens::Kill(&GetTransform());
  if (held) SetHeld(false);
  state = PeopleState::Idle;
  if (nav) nav->SetEnabled(false);
  isTarget = false;
  canCountRecycle = false;
  canSkull = false;
  navTarget = Vec3::Zero();
  ObjectPool::Instance().Recycle(&GetGameObject(), true);
}

}  // namespace reaper

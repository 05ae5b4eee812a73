/*
 * Keeps the lists of living people and ghosts, and answers searches over them for reapers, taps
 * and the tutorial. Bus messages drive the changes: CreatePeople takes a body from the pool and
 * lists it, RemovePeople swaps a dying person for a ghost through MakeGhost, and RemoveGhost drops
 * a ghost's entry. RefreshHeight derives the cap and the depth of the wander area from the
 * unlocked houses, so it has to run again when that number changes. The lists hold plain pointers
 * to pooled objects, so an entry must go before its object is reused.
 */
#include "game/actors/PeopleMgr.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/run/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/actors/ClickTriggerProxy.h"
#include "game/actors/DeathProxy.h"
#include "game/actors/GhostProxy.h"
#include "game/actors/PeopleProxy.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/model/ADType.h"
#include "game/model/GuideMgr.h"
#include "game/model/ModelHooks.h"
#include "game/model/UpgradeType.h"
#include "game/model/WorldMgr.h"
#include "game/ui/UiHooks.h"

namespace reaper {

void PeopleMgr::Init() {
  // Five houses of ten people and every ghost they turn into: the lists
  // never grow in play.
  peopleList.reserve(64);
  ghostList.reserve(128);
  RefreshHeight();
  InitMsg();
  ModelHooks::isPeopleFull = [] { return PeopleMgr::Instance().CheckMax(); };
  UiHooks::getFirstPeople = [] { return PeopleMgr::Instance().GetFirstPeople(); };
  UiHooks::holdPeople = [](Transform* people) { PeopleMgr::Instance().HoldPeople(people); };
  UiHooks::tapPointOf = [](const Transform& people) {
    const auto* p = people.GetGameObject().GetComponent<PeopleProxy>();
    return p ? p->BodyCenter() : people.Position();
  };
}

// Each registration here has its twin in ClearMsg; a message added to one belongs in the other
// too, or the bus keeps calling this object after Clear.
void PeopleMgr::InitMsg() {
  Send::RegisterMsg(SendType::CreatePeople, this, &PeopleMgr::CreatePeople);
  Send::RegisterMsg(SendType::UnlockHouse, this, &PeopleMgr::UnlockHouse);
  Send::RegisterMsg(SendType::RemovePeople, this, &PeopleMgr::RemovePeople);
  Send::RegisterMsg(SendType::RemoveGhost, this, &PeopleMgr::RemoveGhost);
  Send::RegisterMsg(SendType::UseAD, this, &PeopleMgr::UseAD);
  Send::RegisterMsg(SendType::UpgradeSuccess, this, &PeopleMgr::UpgradeSuccess);
}

void PeopleMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::CreatePeople, this, &PeopleMgr::CreatePeople);
  Send::UnregisterMsg(SendType::UnlockHouse, this, &PeopleMgr::UnlockHouse);
  Send::UnregisterMsg(SendType::RemovePeople, this, &PeopleMgr::RemovePeople);
  Send::UnregisterMsg(SendType::RemoveGhost, this, &PeopleMgr::RemoveGhost);
  Send::UnregisterMsg(SendType::UseAD, this, &PeopleMgr::UseAD);
  Send::UnregisterMsg(SendType::UpgradeSuccess, this, &PeopleMgr::UpgradeSuccess);
}

// With 3 houses unlocked the cap is 30 people and maxHeight is 14 * 3 + 14 = 56. The extra 14
// keeps maxHeight from falling below 14, the lower z bound of both wander draws.
void PeopleMgr::RefreshHeight() {
  const int count = WorldMgr::Instance().GetUnlockHouseCount();
  maxCount = 10 * count;
  maxHeight = 14.0f * static_cast<float>(count) + 14.0f;
}

// CreatePeople does not check the cap itself, so a sender that must respect it has to ask here
// first. With no house unlocked the answer is true even for an empty list.
bool PeopleMgr::CheckMax() const { return static_cast<int>(peopleList.size()) >= maxCount; }

// The search only reads: unless the caller sets isTarget on the person it gets, the next call can
// return the same one. People are listed in the order they were spawned, so the earliest suitable
// one wins.
Transform* PeopleMgr::CheckTarget() const {
  for (PeopleProxy* p : peopleList)
    if (p->State() == PeopleState::MoveAround && !p->isTarget) return &p->GetTransform();
  return nullptr;
}

Transform* PeopleMgr::CheckGhost() const {
  for (GhostProxy* g : ghostList)
    if (g->state == GhostState::MoveAround && !g->isTarget) return &g->GetTransform();
  return nullptr;
}

// The two sides mirror each other and leave the strip from -1.5 to 1.5 free of destinations.
// Ghosts, drawn below, may head for that middle strip as well.
Vec3 PeopleMgr::GetPeopleAroundPos(bool isRight) const {
  Random& r = Random::Global();
  const float x = isRight ? r.Range(1.5f, 6.5f) : r.Range(-6.5f, -1.5f);
  const float z = r.Range(14.0f, maxHeight);
  return {x, 0.0f, z};
}

Vec3 PeopleMgr::GetGhostAroundPos() const {
  Random& r = Random::Global();
  const float x = r.Range(-4.5f, 4.5f);
  const float z = r.Range(14.0f, maxHeight);
  return {x, 0.0f, z};
}

Transform* PeopleMgr::GetFirstPeople() const {
  // Only someone a tap can kill: walking out, pausing, claimed or dying people
  // have their tap target off, and a pointer at them would point at nothing.
  // The one already pointed at stays the target, so the pointer never jumps.
  if (held && held->Held() && held->State() == PeopleState::MoveAround && !held->isTarget) return &held->GetTransform();
  PeopleProxy* right = nullptr;
  for (PeopleProxy* p : peopleList) {
    if (p->State() != PeopleState::MoveAround || p->isTarget) continue;
    // Someone on the left ends the search at once, while the first one on the right is only
    // remembered. With suitable people listed as right, right, left, the third is returned.
    if (!p->IsRight()) return &p->GetTransform();
    if (!right) right = p;
  }
  return right ? &right->GetTransform() : nullptr;
}

void PeopleMgr::HoldPeople(Transform* people) {
  PeopleProxy* next = people ? people->GetGameObject().GetComponent<PeopleProxy>() : nullptr;
  // The same pointer is not enough to stop here: death and SetPoint clear the person's own flag,
  // so a pooled person pointed at again in a later life has to be held anew.
  if (next == held && (!held || held->Held())) return;
  if (held) held->SetHeld(false);
  held = next;
  if (held) held->SetHeld(true);
}

PeopleProxy* PeopleMgr::PickNear(Vec2 screen) const {
  const Camera* camera = Camera::Main();
  if (!camera || Screen::Width() <= 0) return nullptr;
  // The slack is set in canvas units and compared in pixels, so it is scaled once here for the
  // present screen size.
  const float slack = kTapSlackUnits * Canvas::ScreenScale(Screen::Width(), Screen::Height());
  const Vec3 right = camera->GetTransform().Right();
  PeopleProxy* best = nullptr;
  float bestGap = slack;
  for (PeopleProxy* p : peopleList) {
    if (!p->Tappable()) continue;
    const Vec3 centre = p->BodyCenter();
    const Vec3 c = camera->WorldToScreenPoint(centre);
    // Written as a negated test so that a NaN depth is skipped along with zero and negative ones.
    if (!(c.z > 0.0f)) continue;
    // The body's outline on screen: its radius seen across the view.
    const Vec3 edge = camera->WorldToScreenPoint(centre + right * p->BodyRadius());
    const float radius = (Vec2(edge.x, edge.y) - Vec2(c.x, c.y)).Magnitude();
    const float gap = (screen - Vec2(c.x, c.y)).Magnitude() - radius;
    // The gap is negative inside the outline. With a slack of 40 pixels and a radius of 30, a tap
    // 65 pixels from the centre has a gap of 35 and counts; at 75 pixels the gap is 45 and it
    // misses.
    if (gap <= bestGap) {
      bestGap = gap;
      best = p;
    }
  }
  return best;
}

void PeopleMgr::OnUnclaimedTap(Vec2 screen) {
  // People are tap targets outside the tutorial and at its ClickPeople step only.
  const GuideMgr& guide = GuideMgr::Instance();
  if (guide.IsGuide() && guide.CurGuideType() != GuideType::ClickPeople) return;
  if (PeopleProxy* p = PickNear(screen))
    if (auto* trigger = p->GetGameObject().GetComponent<ClickTriggerProxy>()) trigger->OnTap();
}

void PeopleMgr::CreatePeople(MsgArgs args) {
  if (args.size() < 3) {
    Log::Error("PeopleMgr: CreatePeople needs [create point, out point, isRight]; ignored");
    return;
  }
  Transform* createPoint = args[0].As<Transform>();
  Transform* outPoint = args[1].As<Transform>();
  if (!createPoint || !outPoint) {
    Log::Error("PeopleMgr: CreatePeople without its create or out point; ignored");
    return;
  }
  const int n = Random::Global().Range(1, 8);
  char name[] = "people_00";
  // Overwrites the last character, so n = 3 gives "people_03". There is room for one digit only.
  name[8] = static_cast<char>('0' + n);
  GameObject* go = ObjectPool::Instance().GetGO("char", name, ObjectPool::Instance().PoolTrans(), false);
  if (!go) return;  // the loader has logged the missing template
  auto* people = go->GetComponent<PeopleProxy>();
  if (!people) {
    Log::Error(std::string("PeopleMgr: Prefab/char/") + name + " has no PeopleProxy; the person is left out");
    ObjectPool::Instance().Recycle(go, true);
    return;
  }
  Transform& t = go->GetTransform();
  // The position has to be set before SetPoint, which starts the walk at once and times it by the
  // distance from here to the out point.
  t.SetPosition(createPoint->Position());
  t.LookAt(outPoint->Position());
  people->SetPoint(outPoint, args[2].AsBool());
  // Listed from the doorstep on, so someone still walking out already counts towards the cap.
  peopleList.push_back(people);
}

// The count is read afresh from WorldMgr, which must already include the new house when this
// message arrives.
void PeopleMgr::UnlockHouse(MsgArgs) { RefreshHeight(); }

void PeopleMgr::RemovePeople(MsgArgs args) {
  PeopleProxy* people = args.empty() ? nullptr : args[0].As<PeopleProxy>();
  if (!people) {
    Log::Error("PeopleMgr: RemovePeople without a person; ignored");
    return;
  }
  MakeGhost(*people, args.size() > 1 ? args[1].As<DeathProxy>() : nullptr);
}

GhostProxy* PeopleMgr::MakeGhost(PeopleProxy& people, DeathProxy* death) {
  Transform* point = people.GetGhostPoint();
  const Vec3 at = point ? point->Position() : people.GetTransform().Position();
  // Taken off the list before the ghost is fetched, so the person's place under the cap is freed
  // even when no ghost can be made.
  if (auto it = std::find(peopleList.begin(), peopleList.end(), &people); it != peopleList.end()) peopleList.erase(it);
  GameObject* go = ObjectPool::Instance().GetGO({}, "Ghost", ObjectPool::Instance().PoolTrans(), false);
  GhostProxy* ghost = go ? go->GetComponent<GhostProxy>() : nullptr;
  if (!ghost) {
    if (go) {
      Log::Error("PeopleMgr: Prefab/Ghost has no GhostProxy; the ghost is left out");
      ObjectPool::Instance().Recycle(go, true);
    }
    // No ghost will come: a reaper waiting for one hunts on.
    if (death) death->LostGhost();
    return nullptr;
  }
  go->GetTransform().SetPosition(at);
  ghostList.push_back(ghost);
  ghost->StartMove(death);
  return ghost;
}

void PeopleMgr::RemoveGhost(MsgArgs args) {
  GhostProxy* ghost = args.empty() ? nullptr : args[0].As<GhostProxy>();
  // A null or unlisted ghost finds no entry and changes nothing. Only the list entry goes here;
  // the object itself is left alone.
  if (auto it = std::find(ghostList.begin(), ghostList.end(), ghost); it != ghostList.end()) ghostList.erase(it);
}

void PeopleMgr::RefreshGhostSpeeds() {
  for (GhostProxy* g : ghostList) g->RefreshSpeed();
}

void PeopleMgr::UseAD(MsgArgs args) {
  // The ad type is the second argument, whereas UpgradeSuccess reads its type from the first.
  if (args.size() >= 2 && args[1].AsEnum<ADType>() == ADType::Speed) RefreshGhostSpeeds();
}

void PeopleMgr::UpgradeSuccess(MsgArgs args) {
  if (!args.empty() && args[0].AsEnum<UpgradeType>() == UpgradeType::Speed) RefreshGhostSpeeds();
}

void PeopleMgr::ClearScene() {
  HoldPeople(nullptr);
  // PutAway sends no RemovePeople message, so the list does not change under this loop.
  for (PeopleProxy* p : peopleList) p->PutAway();
  peopleList.clear();
  for (GhostProxy* g : ghostList) g->Recycle();
  ghostList.clear();
}

}  // namespace reaper

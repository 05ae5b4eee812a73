/*
 * Keeps the process-wide set of live colliders and answers ray queries by testing them one after
 * another. List and Unlist change two views of that set together: one in the order of becoming
 * live, one sorted by serial for lookup. Both raise the generation, as NoteChange does, so callers
 * can tell when something they kept is outdated. Unlist tells the listeners last, once the
 * collider has left both views.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/SmallVector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace reaper::Physics {
namespace {
struct Registry {
  std::vector<Collider*> live;
  // Sorted by serial: pooled objects switch their colliders on and off all
  // the time, and a flat list takes them back without a node allocation.
  std::vector<std::pair<std::uint64_t, Collider*>> bySerial;
  std::vector<ColliderListener*> listeners;
  std::uint64_t generation = 0;
};
// Built on first use, so it does not depend on the order in which static objects of other source
// files are initialised.
Registry& Reg() {
  static Registry r;
  return r;
}

bool Candidate(const Collider& c, unsigned layerMask, TriggerQuery triggers) {
  if (triggers == TriggerQuery::Ignore && c.IsTrigger()) return false;
  return (Layers::Mask(c.GetGameObject().Layer()) & layerMask) != 0;
}

bool ValidQuery(const Ray& ray, float maxDistance) {
  // Comparing the squared length needs no square root. A direction of length 2 gives |4 - 1| = 3,
  // so the query finds nothing.
  return maxDistance > 0.0f && !std::isnan(maxDistance) && std::abs(ray.direction.SqrMagnitude() - 1.0f) < 1e-3f;
}
}  // namespace

bool Raycast(const Ray& ray, float maxDistance, unsigned layerMask, RaycastHit& hit, TriggerQuery triggers) {
  hit = {};
  if (!ValidQuery(ray, maxDistance)) return false;
  bool found = false;
  for (Collider* c : Reg().live) {
    if (!Candidate(*c, layerMask, triggers)) continue;
    ShapeQueries::RayResult r;
    if (!ShapeQueries::RayShape(ray, c->ComputeWorldShape(), maxDistance, r)) continue;
    // Only a strictly nearer hit replaces the current one, which leaves ties with the collider met
    // first.
    if (found && r.distance >= hit.distance) continue;
    found = true;
    hit = {c, ray.GetPoint(r.distance), r.normal, r.distance};
  }
  return found;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask, TriggerQuery triggers) {
  std::vector<RaycastHit> hits;
  if (!ValidQuery(ray, maxDistance)) return hits;
  for (Collider* c : Reg().live) {
    if (!Candidate(*c, layerMask, triggers)) continue;
    ShapeQueries::RayResult r;
    if (ShapeQueries::RayShape(ray, c->ComputeWorldShape(), maxDistance, r))
      hits.push_back({c, ray.GetPoint(r.distance), r.normal, r.distance});
  }
  // Stable, so hits at equal distance keep the live order, in line with the choice Raycast makes.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

const std::vector<Collider*>& Colliders() { return Reg().live; }

namespace {
// Finds the first entry whose serial is not below the given one: with 2, 5 and 9 listed, 6 lands
// on 9. The result may be the end or another serial, so callers check both; List also uses it as
// the insertion point that keeps the order.
std::vector<std::pair<std::uint64_t, Collider*>>::iterator SerialAt(std::uint64_t serial) {
  auto& list = Reg().bySerial;
  return std::lower_bound(list.begin(), list.end(), serial,
                          [](const std::pair<std::uint64_t, Collider*>& e, std::uint64_t s) { return e.first < s; });
}
}  // namespace

Collider* FindLive(std::uint64_t serial) {
  auto it = SerialAt(serial);
  return it != Reg().bySerial.end() && it->first == serial ? it->second : nullptr;
}

std::uint64_t Generation() { return Reg().generation; }

void NoteChange() { ++Reg().generation; }

void AddListener(ColliderListener* listener) {
  auto& l = Reg().listeners;
  if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void RemoveListener(ColliderListener* listener) {
  auto& l = Reg().listeners;
  l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

void List(Collider& collider) {
  Registry& r = Reg();
  auto at = SerialAt(collider.Serial());
  if (at != r.bySerial.end() && at->first == collider.Serial()) return;
  r.bySerial.insert(at, {collider.Serial(), &collider});
  r.live.push_back(&collider);
  ++r.generation;
}

void Unlist(Collider& collider, bool usable) {
  Registry& r = Reg();
  auto at = SerialAt(collider.Serial());
  if (at == r.bySerial.end() || at->first != collider.Serial()) return;
  r.bySerial.erase(at);
  r.live.erase(std::remove(r.live.begin(), r.live.end(), &collider), r.live.end());
  ++r.generation;
  // Listeners may remove themselves while being told.
  SmallVector<ColliderListener*, 8> listeners;
  // The copy keeps this walk valid when the list changes. The search before each call skips a
  // listener that an earlier one removed, and a listener added meanwhile is not told of this
  // collider.
  for (ColliderListener* l : r.listeners) listeners.push_back(l);
  for (ColliderListener* l : listeners)
    if (std::find(r.listeners.begin(), r.listeners.end(), l) != r.listeners.end()) l->OnColliderGone(collider, usable);
}

}  // namespace reaper::Physics

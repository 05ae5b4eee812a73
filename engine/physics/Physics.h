#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace reaper {

class Collider;

// Whether ray casts hit trigger colliders (tap areas usually are triggers).
enum class TriggerQuery { Collide, Ignore };

// Every live collider in the process and the queries over them.
namespace Physics {
inline constexpr unsigned kAllLayers = ~0u;
// The layer "Ignore Raycast" (2) is left out of kDefaultRaycastLayers.
inline constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);

// The nearest collider on a layer in `layerMask` that the ray enters within
// `maxDistance` world units (> 0; infinity for no limit). Colliders the ray
// starts inside are not hit. Returns false and leaves `hit` cleared when
// nothing is hit. Ties in distance go to the collider listed first.
bool Raycast(const Ray& ray, float maxDistance, unsigned layerMask, RaycastHit& hit,
             TriggerQuery triggers = TriggerQuery::Collide);
// Every such hit, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, unsigned layerMask,
                                   TriggerQuery triggers = TriggerQuery::Collide);

// Live colliders in the order they became live.
const std::vector<Collider*>& Colliders();
// Whether the collider with that serial is live; the pointer when it is.
Collider* FindLive(std::uint64_t serial);
// Changes whenever a collider becomes or stops being live, when a live
// collider turns into a trigger or back and when a setting of a live
// collider's shape changes (centre, radius, size): while it stays the same,
// a list of live colliders or triggers made earlier still holds (no pointer
// in it has gone stale), and so does a world shape made from a transform
// whose WorldStamp is the same.
std::uint64_t Generation();

// Told when a collider stops being live, before it can go away.
class ColliderListener {
 public:
  virtual ~ColliderListener() = default;
  // `usable` is false when the collider is already being torn down (it was
  // never disabled first): forget it without calling anything on it.
  virtual void OnColliderGone(Collider& collider, bool usable) = 0;
};
void AddListener(ColliderListener* listener);
void RemoveListener(ColliderListener* listener);

// Used by Collider only.
void NoteChange();
void List(Collider& collider);
void Unlist(Collider& collider, bool usable = true);
}  // namespace Physics

}  // namespace reaper

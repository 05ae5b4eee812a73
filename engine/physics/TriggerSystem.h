#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/run/Engine.h"

namespace reaper {

// Trigger contacts. Once a frame (FrameStage::LateUpdate, after the
// component updates, routines and tweens have moved things) it finds every
// pair of live colliders on different objects that overlap while at least
// one of them is a trigger, and calls OnTriggerEnter(other collider) on
// every component of both objects when the overlap starts and
// OnTriggerExit when it ends: the object of the collider made first hears
// first. Layers do not filter contacts.
//
// A collider that stops being live while touching (disabled, its object
// deactivated or destroyed) ends its contacts at once, from its OnDisable,
// so both sides hear the exit while both objects still exist. A collider
// that becomes live inside another one enters at the next step.
class SphereCollider;
class Transform;

class TriggerSystem final : public FrameSystem, public Physics::ColliderListener {
 public:
  TriggerSystem();
  ~TriggerSystem() override;
  TriggerSystem(const TriggerSystem&) = delete;
  TriggerSystem& operator=(const TriggerSystem&) = delete;

  void Tick(FrameStage stage) override;
  // One contact pass; Tick runs it. Not to be called from a trigger handler.
  void Step();

  std::size_t ContactCount() const { return contacts_.size(); }
  bool InContact(const Collider& a, const Collider& b) const;

  void OnColliderGone(Collider& collider, bool usable) override;

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // lower serial first
  struct Contact {
    Collider* first;
    Collider* second;
  };
  // A world shape kept from step to step while the transform's world
  // placement did not change (its WorldStamp is the same, and not 0; a
  // change of the shape's settings changes Physics::Generation, which drops
  // every kept shape): graves, doors and anyone standing still are not
  // placed again.
  struct Placed {
    Collider* collider;
    const Transform* transform;
    std::uint64_t stamp = 0;  // the transform's WorldStamp when `shape` was made; 0: make it again
    WorldShape shape;
  };
  // A live trigger in the sweep: its bounds along the sweep axis this step.
  struct Swept {
    float min;  // NaN (the trigger touches nothing) is kept as +infinity, last
    float max;
    float reach;  // the largest max of this trigger and every one before it
    Placed placed;
  };
  // A live solid collider, in the order they became live.
  struct Solid {
    float min;  // its bounds along the sweep axis
    float max;
    const SphereCollider* sphere;  // null for other shapes
    // Where its candidates started in the sweep the step before: things move
    // little in a frame, so a step or two from there finds them this time.
    std::size_t first;
    Placed placed;
  };
  // Sorted by key; a flat list, so a contact starting or ending moves
  // entries within capacity already there instead of making a tree node.
  using Contacts = std::vector<std::pair<Key, Contact>>;
  static Key MakeKey(const Collider& a, const Collider& b);
  Contacts::iterator FindContact(const Key& key);
  bool HasContact(const Key& key) const;

  void Deliver(const Key& key, bool enter);
  static bool SweepsBefore(const Swept& a, const Swept& b);
  void Remake();
  void RefreshSweep(bool remade);
  void FindContacts();

  // Ordered by serials, so the order of exits is the same in every run.
  Contacts contacts_;
  // Live triggers ordered along one axis by the low end of their bounds.
  // Kept between steps while the live set is the same: things move little in
  // a frame, so an insertion sort puts it back in order in about one pass.
  std::vector<Swept> sweep_;
  std::vector<Solid> solids_;
  std::uint64_t sweepGeneration_ = ~std::uint64_t{0};  // Physics::Generation() sweep_ and solids_ were made at
  int axis_ = 0;                                       // 0 x, 1 y, 2 z
  std::vector<Key> found_;
  std::vector<Key> exits_;
  std::vector<Key> enters_;
};

}  // namespace reaper

#include "engine/physics/TriggerSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/SmallVector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Along(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Whether the shape kept in `p` is out of date.
bool Stale(const auto& p) {
  const std::uint64_t stamp = p.transform->WorldStamp();
  return stamp == 0 || stamp != p.stamp;
}

// Notes what the shape just made in `p` was made from. The stamp is read
// after placing: placing may have worked the transform's placement out anew
// (a new stamp), or left it out of date (0, so it is placed again next time).
void Made(auto& p) { p.stamp = p.transform->WorldStamp(); }

void Notify(GameObject& object, Collider& other, bool enter) {
  // Handlers may add components; call the ones present now.
  SmallVector<Component*, 16> targets;
  for (const auto& c : object.Components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (enter)
      c->OnTriggerEnter(other);
    else
      c->OnTriggerExit(other);
  }
}
}  // namespace

// By the low end, then by age: a strict order, so the same triggers always
// sort the same way.
bool TriggerSystem::SweepsBefore(const Swept& a, const Swept& b) {
  return a.min < b.min || (a.min == b.min && a.placed.collider->Serial() < b.placed.collider->Serial());
}

TriggerSystem::TriggerSystem() { Physics::AddListener(this); }

TriggerSystem::~TriggerSystem() { Physics::RemoveListener(this); }

void TriggerSystem::Tick(FrameStage stage) {
  if (stage == FrameStage::LateUpdate) Step();
}

TriggerSystem::Key TriggerSystem::MakeKey(const Collider& a, const Collider& b) {
  return a.Serial() < b.Serial() ? Key{a.Serial(), b.Serial()} : Key{b.Serial(), a.Serial()};
}

TriggerSystem::Contacts::iterator TriggerSystem::FindContact(const Key& key) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                             [](const std::pair<Key, Contact>& c, const Key& k) { return c.first < k; });
  return it != contacts_.end() && it->first == key ? it : contacts_.end();
}

bool TriggerSystem::HasContact(const Key& key) const {
  return std::binary_search(
      contacts_.begin(), contacts_.end(), std::pair<Key, Contact>{key, {}},
      [](const std::pair<Key, Contact>& a, const std::pair<Key, Contact>& b) { return a.first < b.first; });
}

bool TriggerSystem::InContact(const Collider& a, const Collider& b) const { return HasContact(MakeKey(a, b)); }

void TriggerSystem::Step() {
  // Only pairs with a trigger in them can touch, and triggers are few (door
  // sensors, grave tap areas) beside the crowd's solid bodies and feet: the
  // triggers are kept in order along one axis, and each solid collider looks
  // up the few whose range on that axis meets its own.
  const bool remade = Physics::Generation() != sweepGeneration_;
  if (remade) Remake();
  bool moved = remade;
  for (Swept& t : sweep_) {
    if (!Stale(t.placed)) continue;
    t.placed.shape = t.placed.collider->ComputeWorldShape();
    Made(t.placed);
    moved = true;
  }
  // With no trigger moved the order and the reaches still hold.
  if (moved) RefreshSweep(remade);
  FindContacts();

  // Ended contacts first, so a character that moves from one trigger into a
  // touching one hears the exit before the enter.
  // Both lists are made before any handler runs: handlers may switch
  // colliders off, which edits contacts_ (never found_ or these lists).
  exits_.clear();
  for (const auto& [key, contact] : contacts_)
    if (!std::binary_search(found_.begin(), found_.end(), key)) exits_.push_back(key);
  enters_.clear();
  for (const Key& key : found_)
    if (!HasContact(key)) enters_.push_back(key);
  for (const Key& key : exits_) Deliver(key, false);
  for (const Key& key : enters_) Deliver(key, true);
}

void TriggerSystem::Remake() {
  // Kept shapes go too: the collider behind an entry may be gone.
  sweep_.clear();
  solids_.clear();
  for (Collider* c : Physics::Colliders()) {
    const Placed placed{c, &c->GetTransform(), 0, {}};
    if (c->IsTrigger())
      sweep_.push_back({0, 0, 0, placed});
    else
      solids_.push_back({0, 0, dynamic_cast<const SphereCollider*>(c), 0, placed});
  }
  sweepGeneration_ = Physics::Generation();
}

void TriggerSystem::RefreshSweep(bool remade) {
  if (remade) {
    // The axis along which the triggers spread the most cuts the lookups shortest.
    Vec3 lo{kInfinity, kInfinity, kInfinity};
    Vec3 hi{-kInfinity, -kInfinity, -kInfinity};
    for (const Swept& t : sweep_) {
      const Vec3 m = t.placed.shape.boundsMin;
      lo = {std::min(lo.x, m.x), std::min(lo.y, m.y), std::min(lo.z, m.z)};
      hi = {std::max(hi.x, m.x), std::max(hi.y, m.y), std::max(hi.z, m.z)};
    }
    const Vec3 spread = hi - lo;
    axis_ = spread.z > spread.x ? (spread.z > spread.y ? 2 : 1) : (spread.y > spread.x ? 1 : 0);
  }
  for (Swept& t : sweep_) {
    const float min = Along(t.placed.shape.boundsMin, axis_);
    t.min = std::isnan(min) ? kInfinity : min;
    t.max = Along(t.placed.shape.boundsMax, axis_);
  }
  if (remade) {
    std::sort(sweep_.begin(), sweep_.end(), SweepsBefore);
  } else {
    // Nearly in order already: each trigger moves back past the few that overtook it.
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
      if (!SweepsBefore(sweep_[i], sweep_[i - 1])) continue;
      const Swept moving = sweep_[i];
      std::size_t j = i;
      do {
        sweep_[j] = sweep_[j - 1];
        --j;
      } while (j > 0 && SweepsBefore(moving, sweep_[j - 1]));
      sweep_[j] = moving;
    }
  }
  // A NaN max touches nothing and widens no reach.
  float reach = -kInfinity;
  for (Swept& t : sweep_) {
    if (t.max > reach) reach = t.max;
    t.reach = reach;
  }
}

void TriggerSystem::FindContacts() {
  found_.clear();
  const auto test = [this](const Placed& a, const Placed& b) {
    if (!ShapeQueries::BoundsOverlap(a.shape, b.shape) || &a.collider->GetGameObject() == &b.collider->GetGameObject())
      return;
    if (ShapeQueries::Overlap(a.shape, b.shape)) found_.push_back(MakeKey(*a.collider, *b.collider));
  };
  // Trigger pairs, each from the one earlier in the sweep. The older collider
  // goes first into the test, so the answer does not hang on the sweep order.
  for (std::size_t i = 0; i < sweep_.size(); ++i) {
    const Swept& a = sweep_[i];
    for (std::size_t j = i + 1; j < sweep_.size() && sweep_[j].min <= a.max; ++j) {
      const Swept& b = sweep_[j];
      if (a.placed.collider->Serial() < b.placed.collider->Serial())
        test(a.placed, b.placed);
      else
        test(b.placed, a.placed);
    }
  }
  // Each solid against the triggers whose range on the axis meets its own:
  // those lie from the first one whose reach gets to the solid's low end
  // (reach never falls along the sweep) up to the last starting before its
  // high end. That first one is found by walking from where it was the step
  // before (a sorted sweep keeps any start good for the walk), comparing
  // reaches only. Without triggers no solid needs placing at all.
  if (sweep_.empty()) return;
  const std::size_t count = sweep_.size();
  for (Solid& s : solids_) {
    if (Stale(s.placed)) {
      if (s.sphere)
        s.sphere->PlaceInto(s.placed.shape);
      else
        s.placed.shape = s.placed.collider->ComputeWorldShape();
      Made(s.placed);
      s.min = Along(s.placed.shape.boundsMin, axis_);
      s.max = Along(s.placed.shape.boundsMax, axis_);
    }
    const float min = s.min;
    const float max = s.max;
    std::size_t i = std::min(s.first, count);
    while (i > 0 && sweep_[i - 1].reach >= min) --i;
    while (i < count && sweep_[i].reach < min) ++i;
    s.first = i;
    for (; i < count && sweep_[i].min <= max; ++i)
      if (sweep_[i].max >= min) test(sweep_[i].placed, s.placed);
  }
  std::sort(found_.begin(), found_.end());
}

void TriggerSystem::Deliver(const Key& key, bool enter) {
  if (enter) {
    Collider* a = Physics::FindLive(key.first);
    Collider* b = Physics::FindLive(key.second);
    if (!a || !b || HasContact(key)) return;
    auto at = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const std::pair<Key, Contact>& c, const Key& k) { return c.first < k; });
    contacts_.insert(at, {key, Contact{a, b}});
    Notify(a->GetGameObject(), *b, true);
    // The first side's handlers may have ended the contact already.
    if (!HasContact(key)) return;
    Notify(b->GetGameObject(), *a, true);
    return;
  }
  auto it = FindContact(key);
  if (it == contacts_.end()) return;
  const Contact c = it->second;
  contacts_.erase(it);
  // Both are still live here: a collider that went away ended its contacts itself.
  Notify(c.first->GetGameObject(), *c.second, false);
  if (Physics::FindLive(key.first) && Physics::FindLive(key.second)) Notify(c.second->GetGameObject(), *c.first, false);
}

void TriggerSystem::OnColliderGone(Collider& collider, bool usable) {
  SmallVector<Contact, 16> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->first.first == collider.Serial() || it->first.second == collider.Serial()) {
      ended.push_back(it->second);
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  if (!usable) return;
  for (const Contact& c : ended) {
    Notify(c.first->GetGameObject(), *c.second, false);
    Notify(c.second->GetGameObject(), *c.first, false);
  }
}

}  // namespace reaper

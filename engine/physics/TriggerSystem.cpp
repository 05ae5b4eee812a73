#include "engine/physics/TriggerSystem.h"

#include <algorithm>

#include "engine/base/SmallVector.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {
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
  entries_.clear();
  for (Collider* c : Physics::Colliders()) entries_.push_back({c, c->ComputeWorldShape()});

  // In order along x. Ties keep the list's order (a stable order without
  // stable_sort's scratch buffer).
  order_.resize(entries_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
    const float xa = entries_[a].shape.boundsMin.x;
    const float xb = entries_[b].shape.boundsMin.x;
    return xa < xb || (!(xb < xa) && a < b);
  });
  // Only pairs with a trigger in them can touch, and triggers are few (door
  // sensors) beside the crowd's solid feet and tap areas: each trigger is
  // tested against the colliders whose x range meets its own, instead of
  // every collider against every neighbour. A pair of triggers is taken from
  // the one earlier in the order.
  triggers_.clear();
  for (std::size_t i = 0; i < order_.size(); ++i)
    if (entries_[order_[i]].collider->IsTrigger()) triggers_.push_back(i);
  found_.clear();
  for (const std::size_t ti : triggers_) {
    const Entry& t = entries_[order_[ti]];
    for (std::size_t j = 0; j < order_.size(); ++j) {
      const Entry& e = entries_[order_[j]];
      if (e.shape.boundsMin.x > t.shape.boundsMax.x) break;
      if (j == ti || e.shape.boundsMax.x < t.shape.boundsMin.x) continue;
      if (j < ti && e.collider->IsTrigger()) continue;
      if (&e.collider->GetGameObject() == &t.collider->GetGameObject()) continue;
      if (ShapeQueries::Overlap(t.shape, e.shape)) found_.push_back(MakeKey(*t.collider, *e.collider));
    }
  }
  std::sort(found_.begin(), found_.end());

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

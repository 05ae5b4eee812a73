#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace reaper {

namespace {
// Placements worked out so far in the process: the source of WorldStamp.
std::uint64_t g_placements = 0;
}  // namespace

Transform::~Transform() = default;

void Transform::Recompute() const {
  // The columns of the local rotation matrix, scaled.
  const Quat& q = localRotation_;
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  const Vec3 axisX = Vec3{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)} * localScale_.x;
  const Vec3 axisY = Vec3{2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)} * localScale_.y;
  const Vec3 axisZ = Vec3{2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)} * localScale_.z;
  const WorldPlacement* p = parent_ ? &parent_->World() : nullptr;
  if (!p || p->identity) {
    // Under the roots, or under a parent that sits at the origin unturned
    // and unscaled (the pool, the world's holders): the world is the local.
    world_ = {localPosition_,
              localRotation_,
              localScale_,
              axisX,
              axisY,
              axisZ,
              localPosition_ == Vec3::Zero() && localRotation_ == Quat::Identity() && localScale_ == Vec3::One()};
  } else {
    auto toWorld = [p](Vec3 v) { return p->axisX * v.x + p->axisY * v.y + p->axisZ * v.z; };
    // Unit rotations stay unit in a product up to rounding, a few parts in
    // ten million over the deepest tree here; setting a rotation normalises.
    world_ = {toWorld(localPosition_) + p->position,
              p->rotation * localRotation_,
              Vec3::Scale(p->scale, localScale_),
              toWorld(axisX),
              toWorld(axisY),
              toWorld(axisZ),
              false};
  }
  moved_ = false;
  if (parent_) parent_->childFresh_ = true;
  stamp_ = ++g_placements;
}

void Transform::MarkChildrenMoved() {
  if (!childFresh_) return;
  childFresh_ = false;
  for (const auto& child : children_) child->GetTransform().MarkMoved();
}

void Transform::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  MarkMoved();
}

void Transform::SetRotation(Quat world) {
  localRotation_ = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world.Normalized();
  MarkMoved();
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  if (World().identity) return world;
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  const Vec3 dir = worldTarget - Position();
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() const {
  return parent_ ? parent_->children_ : owner_->GetScene().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent && parent->IsChildOf(*this)) {
    // A cycle would orphan the whole branch; refuse rather than corrupt the tree.
    return;
  }
  if (owner_->gone_ || (parent && parent->owner_->gone_)) {
    // A destroyed object is out of the tree; moving it (or something under
    // it) would bring a dead branch back or lose a live one with it.
    Log::Warning("SetParent of \"" + owner_->Name() + "\" refused: " +
                 (owner_->gone_ ? std::string("it is destroyed")
                                : "the new parent \"" + parent->owner_->Name() + "\" is destroyed"));
    return;
  }
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();

  auto& from = SiblingList();
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == owner_; });
  assert(it != from.end() && "a transform must be listed under its parent");
  if (it == from.end()) return;
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  SiblingsChanged();

  parent_ = parent;
  SiblingList().push_back(std::move(self));
  SiblingsChanged();
  MarkMoved();  // the whole branch now hangs from somewhere else

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  owner_->RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return &children_[static_cast<std::size_t>(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    const Transform* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->Name() == segment) {
        next = &child->GetTransform();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  const auto& list = SiblingList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  // A destroyed object is out of its list (or its whole branch is going);
  // reordering it would shift live siblings under a running walk.
  if (owner_->gone_) return;
  auto& list = SiblingList();
  const int from = GetSiblingIndex();
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == from) return;
  std::unique_ptr<GameObject> self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
  SiblingsChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace reaper

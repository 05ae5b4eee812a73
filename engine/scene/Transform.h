#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Quat.h"
#include "engine/base/Vec3.h"

namespace reaper {

class GameObject;

// Placement of a GameObject and its place in the hierarchy. A parent owns its
// children; the order of children is the sibling order (draw order for UI).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& GetGameObject() const { return *owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkMoved();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    MarkMoved();
  }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = Quat::Euler(degrees);
    MarkMoved();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkMoved();
  }

  Vec3 Position() const { return World().position; }
  void SetPosition(Vec3 world);
  Quat Rotation() const { return World().rotation; }
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // World scale, ignoring any skew that rotated parents would introduce.
  Vec3 LossyScale() const { return World().scale; }

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  // Through the whole chain of parents, skew from a rotated child of a
  // non-uniformly scaled parent included.
  Vec3 TransformPoint(Vec3 local) const {
    const WorldPlacement& w = World();
    return w.axisX * local.x + w.axisY * local.y + w.axisZ * local.z + w.position;
  }
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

  // Turns so that forward points at `worldTarget`.
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

  Transform* Parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: to the scene's roots), as the
  // last child. With worldPositionStays the world placement is kept, else the
  // local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& other) const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Finds a descendant by a slash-separated path of names ("Root/bgCoin/txtCoin").
  // Inactive children are found too.
  Transform* Find(std::string_view path) const;

  // Changes whenever the list of children changes: a child added, taken
  // away (moved elsewhere or destroyed), renamed or moved among its
  // siblings. What was found by name under this object still holds while it
  // stays the same, so a lookup made every frame can be made once.
  std::uint32_t ChildrenVersion() const { return childrenVersion_; }

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  Transform* Root();

  // Tells whether the world placement changed: 0 while it is out of date
  // (this object or a parent moved, or the object changed parents, since it
  // was last worked out), otherwise a number standing for the placement as
  // last worked out, new each time it is worked out again and never repeated
  // in the process. Two equal answers other than 0 mean the placement did
  // not change in between, so whatever was made from it still holds. Asking
  // works nothing out (any of the placement queries above does).
  std::uint64_t WorldStamp() const { return moved_ ? 0 : stamp_; }

 private:
  friend class GameObject;
  friend class Scene;

  // The placement in the world, kept until this object or one of its
  // parents moves: most objects stand still in a frame while colliders,
  // agents and the renderer ask for their world placement many times.
  struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    // The images of the local axes, scaled (the columns of the world matrix).
    Vec3 axisX = Vec3::Right();
    Vec3 axisY = Vec3::Up();
    Vec3 axisZ = Vec3::Forward();
    // At the origin, unturned and unscaled: its children's world is their local.
    bool identity = true;
  };

  std::vector<std::unique_ptr<GameObject>>& SiblingList() const;
  const WorldPlacement& World() const {
    if (moved_) Recompute();
    return world_;
  }
  void Recompute() const;
  // A moved object is stale with everything under it. A stale object's
  // children are all stale (a fresh one's parents are all fresh), so the walk
  // stops where it meets a stale one. It does not start at all while no child
  // was worked out since the last walk: in a frame nobody draws, a walking
  // character's model and feet stay stale from one frame to the next, and
  // looking at each of them again only to find it stale read memory no other
  // part of the frame touches.
  void MarkMoved() {
    if (moved_) return;
    moved_ = true;
    MarkChildrenMoved();
  }
  void MarkChildrenMoved();
  // The list this object is in changed (its parent's children, when it has a parent).
  void SiblingsChanged() {
    if (parent_) ++parent_->childrenVersion_;
  }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
  mutable WorldPlacement world_;
  mutable bool moved_ = true;
  // Set when a child's placement is worked out, cleared when the children
  // are all marked stale again; while clear, every child is stale.
  mutable bool childFresh_ = false;
  mutable std::uint64_t stamp_ = 0;  // set by Recompute
  std::uint32_t childrenVersion_ = 0;
};

}  // namespace reaper

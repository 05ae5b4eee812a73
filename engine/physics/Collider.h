#pragma once

#include <cstdint>

#include "engine/base/Quat.h"
#include "engine/base/Ray.h"
#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// A collider's shape placed in the world this frame.
struct WorldShape {
  enum class Kind { Sphere, Box };
  Kind kind = Kind::Sphere;
  Vec3 center;
  Quat rotation;     // boxes: the box's axes
  Vec3 halfExtents;  // boxes: half the size along each axis, world units
  float radius = 0;  // spheres, world units
  Vec3 boundsMin;    // axis-aligned bounds, for the broad phase
  Vec3 boundsMax;
};

// A shape on the object's layer that ray casts hit and trigger contacts use.
// While live (enabled on an active object) it is listed with Physics; a
// trigger collider only reports contacts (see TriggerSystem), ray casts hit
// it too unless the query says otherwise.
class Collider : public Component {
 public:
  ~Collider() override;

  // Offset of the shape's centre in the object's local space.
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c) {
    center_ = c;
    NoteShapeChange();
  }
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Unique for the process, never reused (pointers are, after a destroy).
  std::uint64_t Serial() const { return serial_; }

  virtual WorldShape ComputeWorldShape() const = 0;

  // Common template keys: "center" [x, y, z], "isTrigger".
  void Read(const nlohmann::json& properties) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  // A setting of the shape changed (centre, radius, size): world shapes kept
  // from earlier no longer hold (see Physics::Generation).
  void NoteShapeChange();

 private:
  Vec3 center_;
  bool isTrigger_ = false;
  bool listed_ = false;
  std::uint64_t serial_;
};

}  // namespace reaper

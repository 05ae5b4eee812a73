#include "engine/physics/Collider.h"

#include <nlohmann/json.hpp>

#include "engine/physics/Physics.h"
#include "engine/physics/ShapeQueries.h"

namespace reaper {
namespace {
std::uint64_t g_nextSerial = 1;
}

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() {
  if (listed_) Physics::Unlist(*this, false);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // Trigger systems keep their list of triggers while the live set stays the same.
  if (listed_) Physics::NoteChange();
}

void Collider::NoteShapeChange() {
  // A collider that is not live is placed afresh when it becomes live.
  if (listed_) Physics::NoteChange();
}

void Collider::Read(const nlohmann::json& p) {
  if (!p.is_object()) return;
  center_ = ShapeQueries::ReadVec3(p, "center", center_);
  NoteShapeChange();
  if (auto it = p.find("isTrigger"); it != p.end() && it->is_boolean()) SetIsTrigger(it->get<bool>());
}

void Collider::OnEnable() {
  if (listed_) return;
  listed_ = true;
  Physics::List(*this);
}

void Collider::OnDisable() {
  if (!listed_) return;
  listed_ = false;
  // Contacts end now, while both objects still exist (a destroy runs this too).
  Physics::Unlist(*this);
}

}  // namespace reaper

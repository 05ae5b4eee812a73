#include "engine/nav/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Quat.h"
#include "engine/nav/NavCorridor.h"
#include "engine/nav/NavProperties.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {
// Reasons logged once each (bits of warned_).
constexpr std::uint8_t kNoMesh = 1;
constexpr std::uint8_t kOffMesh = 2;
constexpr std::uint8_t kInactive = 4;
constexpr std::uint8_t kNoRoute = 8;

// Closer than this (world units) counts as there.
constexpr float kArrived = 1e-3f;
// A Transform found farther than this (world units) from where the agent put
// it was moved by someone else.
constexpr float kMovedOutside = 1e-3f;

Vec3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }
}  // namespace

// The corridor insists on holding fewer polygons than it was made for.
NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<NavCorridor>(NavMesh::kMaxPathPolygons + 1)) {}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::SetSpeed(float speed) { speed_ = std::max(0.0f, speed); }
void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = std::max(0.0f, degreesPerSecond); }
void NavMeshAgent::SetAcceleration(float acceleration) { acceleration_ = std::max(0.0f, acceleration); }
void NavMeshAgent::SetStoppingDistance(float distance) { stoppingDistance_ = std::max(0.0f, distance); }
void NavMeshAgent::SetRadius(float radius) { radius_ = std::max(0.0f, radius); }
void NavMeshAgent::SetHeight(float height) { height_ = std::max(0.0f, height); }

void NavMeshAgent::Read(const nlohmann::json& properties) {
  NavProperties::ReadFloat(properties, "speed", speed_, 0.0f, *this);
  NavProperties::ReadFloat(properties, "angularSpeed", angularSpeed_, 0.0f, *this);
  NavProperties::ReadFloat(properties, "acceleration", acceleration_, 0.0f, *this);
  NavProperties::ReadFloat(properties, "stoppingDistance", stoppingDistance_, 0.0f, *this);
  NavProperties::ReadFloat(properties, "radius", radius_, 0.0f, *this);
  NavProperties::ReadFloat(properties, "height", height_, 0.0f, *this);
  NavProperties::ReadFloat(properties, "baseOffset", baseOffset_, std::numeric_limits<float>::lowest(), *this);
}

void NavMeshAgent::WarnOnce(std::uint8_t reason, const char* what) {
  if (warned_ & reason) return;
  warned_ |= reason;
  Log::Warning("NavMeshAgent on " + GetGameObject().Name() + ": " + what);
}

Vec3 NavMeshAgent::GroundPosition() const { return GetTransform().Position() - Vec3{0.0f, baseOffset_, 0.0f}; }

bool NavMeshAgent::IsOnNavMesh() const {
  const NavMesh* mesh = NavMesh::Current();
  Vec3 nearest;
  return mesh && mesh->FindNearest(GroundPosition(), mesh->NearHalfExtents(), nearest) != 0;
}

NavMeshAgent::Placement NavMeshAgent::Place(NavMesh& mesh) {
  const Vec3 here = GroundPosition();
  if (placed_ && placedGeneration_ == NavMesh::Generation() &&
      (here - placedAt_).SqrMagnitude() <= kMovedOutside * kMovedOutside)
    return Placement::Same;
  Vec3 nearest;
  const dtPolyRef ref = mesh.FindNearest(here, mesh.NearHalfExtents(), nearest);
  if (!ref) {
    placed_ = false;
    WarnOnce(kOffMesh, "it stands too far from the navigation mesh to walk; it stays put");
    return Placement::Failed;
  }
  warned_ &= static_cast<std::uint8_t>(~kOffMesh);
  const float pos[3] = {nearest.x, nearest.y, nearest.z};
  corridor_->Reset(ref, pos);
  placed_ = true;
  placedGeneration_ = NavMesh::Generation();
  // Compared with the Transform, which stays where it was until the agent moves.
  placedAt_ = here;
  return Placement::Moved;
}

float NavMeshAgent::LookAhead(NavMesh& mesh) {
  cornerCount_ = corridor_->FindCorners(mesh, cornerVerts_, cornerFlags_, cornerPolys_, kLookAheadCorners);
  const Vec3 target = FromArray(corridor_->Target());
  Vec3 prev = FromArray(corridor_->Pos());
  if (cornerCount_ == 0) return Vec3::Distance(prev, target);
  float length = 0.0f;
  for (int i = 0; i < cornerCount_; ++i) {
    const Vec3 c = FromArray(cornerVerts_ + 3 * i);
    length += Vec3::Distance(prev, c);
    prev = c;
  }
  if (!(cornerFlags_[cornerCount_ - 1] & DT_STRAIGHTPATH_END)) length += Vec3::Distance(prev, target);
  return length;
}

bool NavMeshAgent::Plan(NavMesh& mesh, Vec3 target) {
  Vec3 end;
  const dtPolyRef endRef = mesh.FindNearestAnywhere(target, end);
  dtPolyRef polys[NavMesh::kMaxPathPolygons];
  bool reachesEnd = false, truncated = false;
  const Vec3 snapped = end;
  const int count = endRef ? mesh.FindCorridor(corridor_->FirstPoly(), FromArray(corridor_->Pos()), endRef, end, polys,
                                               reachesEnd, truncated)
                           : 0;
  if (count == 0) {
    WarnOnce(kNoRoute, "no path could be planned on the navigation mesh; the agent stays put");
    return false;
  }
  warned_ &= static_cast<std::uint8_t>(~kNoRoute);
  const float endPos[3] = {end.x, end.y, end.z};
  corridor_->SetCorridor(endPos, polys, count);
  requested_ = snapped;
  destination_ = end;
  truncated_ = truncated;
  pathStatus_ = reachesEnd ? NavPathStatus::Complete : NavPathStatus::Partial;
  hasPath_ = true;
  remaining_ = LookAhead(mesh);
  return true;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!IsActiveAndEnabled()) {
    WarnOnce(kInactive, "SetDestination needs an enabled agent on an active object; the destination is ignored");
    return false;
  }
  NavMesh* mesh = NavMesh::Current();
  if (!mesh || !mesh->IsBuilt()) {
    WarnOnce(kNoMesh, "there is no navigation mesh in the scene; the agent stays put");
    return false;
  }
  warned_ &= static_cast<std::uint8_t>(~kNoMesh);
  if (Place(*mesh) == Placement::Failed) return false;
  return Plan(*mesh, target);
}

void NavMeshAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  if (stopped) {
    velocity_ = Vec3::Zero();
    currentSpeed_ = 0.0f;
  }
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  truncated_ = false;
  pathStatus_ = NavPathStatus::Invalid;
  remaining_ = kNoPath;
  velocity_ = Vec3::Zero();
  currentSpeed_ = 0.0f;
  cornerCount_ = 0;
}

bool NavMeshAgent::Warp(Vec3 position) {
  NavMesh* mesh = NavMesh::Current();
  if (!mesh || !mesh->IsBuilt()) {
    WarnOnce(kNoMesh, "there is no navigation mesh in the scene; the agent stays put");
    return false;
  }
  Vec3 nearest;
  const dtPolyRef ref = mesh->FindNearest(position, mesh->NearHalfExtents(), nearest);
  if (!ref) {
    Log::Warning("NavMeshAgent on " + GetGameObject().Name() + ": cannot warp to a point this far from the mesh");
    return false;
  }
  ResetPath();
  const float pos[3] = {nearest.x, nearest.y, nearest.z};
  corridor_->Reset(ref, pos);
  GetTransform().SetPosition(nearest + Vec3{0.0f, baseOffset_, 0.0f});
  placed_ = true;
  placedGeneration_ = NavMesh::Generation();
  placedAt_ = GroundPosition();
  return true;
}

void NavMeshAgent::OnEnable() {
  warned_ &= static_cast<std::uint8_t>(~kInactive);
  placed_ = false;
}

void NavMeshAgent::OnDisable() {
  ResetPath();
  placed_ = false;
}

void NavMeshAgent::Face(Vec3 direction, float dt) {
  if (angularSpeed_ <= 0.0f) return;
  const Vec3 flat{direction.x, 0.0f, direction.z};
  if (flat.SqrMagnitude() < 1e-8f) return;
  Transform& t = GetTransform();
  const Quat want = Quat::LookRotation(flat);
  const Quat now = t.Rotation();
  const float angle = Quat::Angle(now, want);
  const float turn = angularSpeed_ * dt;
  t.SetRotation(angle <= turn ? want : Quat::Slerp(now, want, turn / angle));
}

void NavMeshAgent::Update() {
  velocity_ = Vec3::Zero();
  if (!hasPath_) return;
  NavMesh* mesh = NavMesh::Current();
  if (!mesh || !mesh->IsBuilt()) {
    // The mesh went away under the path.
    ResetPath();
    placed_ = false;
    WarnOnce(kNoMesh, "there is no navigation mesh in the scene; the agent stays put");
    return;
  }
  const Placement placement = Place(*mesh);
  if (placement == Placement::Failed) return;
  if (placement == Placement::Moved && !Plan(*mesh, requested_)) {
    ResetPath();
    return;
  }
  if (stopped_) return;
  const float dt = Time::DeltaTime();
  if (dt <= 0.0f) return;

  remaining_ = LookAhead(*mesh);
  // A corridor cut short ends where the next stretch is planned, not where
  // the agent should stop.
  if (truncated_ && remaining_ <= kArrived) {
    if (!Plan(*mesh, requested_)) {
      ResetPath();
      return;
    }
  }
  const float allowed = truncated_ ? remaining_ : remaining_ - stoppingDistance_;
  if (allowed <= kArrived) {
    currentSpeed_ = 0.0f;
    return;
  }

  if (acceleration_ > 0.0f) {
    currentSpeed_ = std::min(speed_, currentSpeed_ + acceleration_ * dt);
    if (!truncated_) currentSpeed_ = std::min(currentSpeed_, std::sqrt(2.0f * acceleration_ * allowed));
  } else {
    currentSpeed_ = speed_;
  }
  float step = std::min(currentSpeed_ * dt, allowed);
  if (step <= 0.0f || cornerCount_ == 0) return;

  const Vec3 start = FromArray(corridor_->Pos());
  Face(FromArray(cornerVerts_) - start, dt);
  Vec3 at = start;
  float travelled = 0.0f;
  for (int i = 0; i < cornerCount_ && step > 1e-6f; ++i) {
    const Vec3 corner = FromArray(cornerVerts_ + 3 * i);
    const Vec3 toCorner = corner - at;
    const float length = toCorner.Magnitude();
    const Vec3 next = length <= step ? corner : at + toCorner * (step / length);
    const float goal[3] = {next.x, next.y, next.z};
    if (!corridor_->MovePosition(*mesh, goal)) break;
    const Vec3 moved = FromArray(corridor_->Pos());
    const float d = Vec3::Distance(at, moved);
    travelled += d;
    step -= std::max(d, std::min(length, step));  // a wall that stops the move still uses up the step
    at = moved;
  }
  remaining_ = std::max(0.0f, remaining_ - travelled);
  GetTransform().SetPosition(at + Vec3{0.0f, baseOffset_, 0.0f});
  placedAt_ = GroundPosition();
  velocity_ = (at - start) / dt;
}

}  // namespace reaper

#include "engine/nav/NavMeshAgent.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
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
// A move along the path that ends farther than this (world units, across)
// from where it aimed was bent by the mesh: the corners ahead are found afresh.
constexpr float kOffTheLine = 1e-3f;
// Corners nearer than this (world units, across) are where the agent stands,
// as Detour's corridor counts them.
constexpr float kOnCorner = 0.01f;
// Directions closer than this (radians) are the same way to face, and
// rotations whose parts differ by less than this are the same rotation: a
// world rotation read back through the parents is off by about 1e-7.
constexpr float kSameDirection = 1e-5f;
constexpr float kSameRotation = 1e-6f;
// A path whose end keeps moving is planned afresh after this many moves (half
// a second of frames), so that a shorter way that opens up meanwhile (round
// the other side of an obstacle) is taken.
constexpr int kMovesBeforePlan = 30;
// World units: a destination that moved farther than this in one go is
// planned afresh rather than slid to over the surface.
constexpr float kSlideReach = 2.0f;

Vec3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

float FlatSqrDistance(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

bool SameRotation(Quat a, Quat b) {
  return std::abs(a.x - b.x) <= kSameRotation && std::abs(a.y - b.y) <= kSameRotation &&
         std::abs(a.z - b.z) <= kSameRotation && std::abs(a.w - b.w) <= kSameRotation;
}
}  // namespace

// The corridor insists on holding fewer polygons than it was made for.
NavMeshAgent::NavMeshAgent() : corridor_(NavMesh::kMaxPathPolygons + 1) {}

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
  corridor_.Reset(ref, pos);
  cornersFresh_ = false;
  placed_ = true;
  placedGeneration_ = NavMesh::Generation();
  // Compared with the Transform, which stays where it was until the agent moves.
  placedAt_ = here;
  return Placement::Moved;
}

void NavMeshAgent::MeasureCorners() {
  float length = 0.0f;
  for (int i = 1; i < cornerCount_; ++i)
    length += Vec3::Distance(FromArray(cornerVerts_ + 3 * (i - 1)), FromArray(cornerVerts_ + 3 * i));
  if (cornerCount_ > 0 && !(cornerFlags_[cornerCount_ - 1] & DT_STRAIGHTPATH_END))
    length += Vec3::Distance(FromArray(cornerVerts_ + 3 * (cornerCount_ - 1)), FromArray(corridor_.Target()));
  cornerTail_ = length;
}

float NavMeshAgent::LookAhead(NavMesh& mesh) {
  if (!cornersFresh_) {
    cornerCount_ = corridor_.FindCorners(mesh, cornerVerts_, cornerFlags_, cornerPolys_, kLookAheadCorners);
    cornersFresh_ = true;
    MeasureCorners();
  }
  const Vec3 pos = FromArray(corridor_.Pos());
  if (cornerCount_ == 0) return Vec3::Distance(pos, FromArray(corridor_.Target()));
  return Vec3::Distance(pos, FromArray(cornerVerts_)) + cornerTail_;
}

bool NavMeshAgent::Plan(NavMesh& mesh, Vec3 target, const Snap* snap) {
  const bool given = snap && snap->ref;
  Vec3 end = given ? snap->point : Vec3::Zero();
  const dtPolyRef endRef = given ? snap->ref : mesh.FindNearestAnywhere(target, end);
  dtPolyRef polys[NavMesh::kMaxPathPolygons];
  bool reachesEnd = false, truncated = false;
  const Vec3 snapped = end;
  const int count = endRef ? mesh.FindCorridor(corridor_.FirstPoly(), FromArray(corridor_.Pos()), endRef, end, polys,
                                               reachesEnd, truncated)
                           : 0;
  if (count == 0) {
    WarnOnce(kNoRoute, "no path could be planned on the navigation mesh; the agent stays put");
    return false;
  }
  warned_ &= static_cast<std::uint8_t>(~kNoRoute);
  const float endPos[3] = {end.x, end.y, end.z};
  corridor_.SetCorridor(endPos, polys, count);
  cornersFresh_ = false;
  endMoves_ = 0;
  requested_ = snapped;
  destination_ = end;
  truncated_ = truncated;
  pathStatus_ = reachesEnd ? NavPathStatus::Complete : NavPathStatus::Partial;
  hasPath_ = true;
  remaining_ = LookAhead(mesh);
  return true;
}

bool NavMeshAgent::Retarget(NavMesh& mesh, Vec3 target, Snap& snap) {
  // Only a whole path: a partial one ends where the destination could not be
  // reached, a truncated one where the next search starts.
  if (!hasPath_ || pathStatus_ != NavPathStatus::Complete || truncated_) return false;
  if (target == aimed_) return true;
  const bool planDue = endMoves_ >= kMovesBeforePlan;
  // Farther up or down another storey may be nearer, as a new plan would find.
  const float heightOff = 0.5f * mesh.Settings().agentHeight;
  Vec3 end;
  if (mesh.OverPolygon(corridor_.LastPoly(), target, end)) {
    if (std::abs(target.y - end.y) > heightOff) return false;
    if (planDue) {
      // Standing over the one polygon the end lies over, the straight line is
      // the shortest way, and a fresh plan would find this same corridor.
      if (!corridor_.HoldsPosition()) return false;
      endMoves_ = 0;
    }
    const float endPos[3] = {end.x, end.y, end.z};
    corridor_.SetTarget(endPos, true);
  } else if (planDue) {
    return false;
  } else {
    // Into a polygon nearby: slid to over the surface from the old end, which
    // also tells that it is on the mesh and reachable.
    const float goal[3] = {target.x, target.y, target.z};
    const bool near = FlatSqrDistance(target, destination_) <= kSlideReach * kSlideReach;
    if (near && corridor_.MoveTarget(mesh, goal, heightOff)) {
      end = FromArray(corridor_.Target());
    } else {
      // Off the mesh (a follow point in an obstacle's margin): the point a
      // plan would snap it to, kept for that plan; on the last polygon it
      // only moves the end, as a point over it does.
      snap.ref = mesh.FindNearestAnywhere(target, snap.point);
      if (!near || !snap.ref || snap.ref != corridor_.LastPoly() || std::abs(target.y - snap.point.y) > heightOff)
        return false;
      end = snap.point;
      const float endPos[3] = {end.x, end.y, end.z};
      corridor_.SetTarget(endPos, false);
    }
  }
  cornersFresh_ = false;
  ++endMoves_;
  aimed_ = target;
  requested_ = end;
  destination_ = end;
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
  const Placement placement = Place(*mesh);
  if (placement == Placement::Failed) return false;
  Snap snap;
  if (placement == Placement::Same && Retarget(*mesh, target, snap)) return true;
  if (!Plan(*mesh, target, &snap)) return false;
  aimed_ = target;
  return true;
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
  cornersFresh_ = false;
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
  corridor_.Reset(ref, pos);
  GetTransform().SetPosition(nearest + Vec3{0.0f, baseOffset_, 0.0f});
  placed_ = true;
  placedGeneration_ = NavMesh::Generation();
  placedAt_ = nearest;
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
  const float dx = direction.x, dz = direction.z;
  const float lengthSq = dx * dx + dz * dz;
  if (lengthSq < 1e-8f) return;
  Transform& t = GetTransform();
  const Quat now = t.Rotation();
  // Walking on the way it already faces: nothing turns.
  if (facing_ && SameRotation(now, facingRotation_)) {
    const Vec3 f = facingDirection_;
    const float cross = f.x * dz - f.z * dx;
    const float dot = f.x * dx + f.z * dz;
    if (dot > 0.0f && cross * cross <= kSameDirection * kSameDirection * lengthSq * (f.x * f.x + f.z * f.z)) return;
  }
  const float turn = angularSpeed_ * dt;  // degrees this frame
  Quat set;
  bool reached = false;
  if (now.x != 0.0f || now.z != 0.0f) {
    // Tilted (by a tween or a parent): the turn takes the tilt away as it goes.
    const Quat want = Quat::LookRotation({dx, 0.0f, dz});
    const float angle = Quat::Angle(now, want);
    reached = angle <= turn;
    set = reached ? want : Quat::Slerp(now, want, turn / angle);
  } else {
    // A turn about the up axis only: (0, sin(a/2), 0, cos(a/2)) turns +z to
    // (sin a, 0, cos a). The wanted one is the half-way vector between +z and
    // the direction, in whichever of its two forms keeps its precision.
    const float length = std::sqrt(lengthSq);
    float wy = dx, ww = length + dz;
    if (dz < 0.0f) {
      wy = length - dz;
      ww = dx;
    }
    const float norm = 1.0f / std::sqrt(wy * wy + ww * ww);
    wy *= norm;
    ww *= norm;
    // The turn from now to the wanted one: (0, sin(b/2), 0, cos(b/2)).
    const float relY = now.w * wy - now.y * ww;
    const float relW = now.w * ww + now.y * wy;
    if (turn != turnDegrees_) {
      turnDegrees_ = turn;
      const float half = 0.5f * turn * Mathf::kDeg2Rad;
      turnCos_ = std::cos(half);
      turnSin_ = std::sin(half);
    }
    // Within this frame's turn (or too close to tell, as Quat::Angle has it): face it.
    const float cosHalf = std::abs(relW);
    reached = turn >= 180.0f || cosHalf > 0.999999f || cosHalf >= turnCos_;
    if (reached) {
      set = {0.0f, wy, 0.0f, ww};
    } else {
      // The shorter way round, by this frame's turn.
      const bool left = relW >= 0.0f ? relY >= 0.0f : relY < 0.0f;
      const float s = left ? turnSin_ : -turnSin_;
      set = {0.0f, now.y * turnCos_ + now.w * s, 0.0f, now.w * turnCos_ - now.y * s};
    }
  }
  t.SetRotation(set);
  facing_ = reached;
  facingDirection_ = {dx, 0.0f, dz};
  facingRotation_ = set;
}

void NavMeshAgent::DropCorners(int passed) {
  const float* pos = corridor_.Pos();
  int drop = passed;
  while (drop < cornerCount_ && !(cornerFlags_[drop] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) {
    const float dx = cornerVerts_[3 * drop] - pos[0];
    const float dz = cornerVerts_[3 * drop + 2] - pos[2];
    if (dx * dx + dz * dz > kOnCorner * kOnCorner) break;
    ++drop;
  }
  if (drop == 0) return;
  const int n = cornerCount_ - drop;
  std::copy(cornerVerts_ + 3 * drop, cornerVerts_ + 3 * cornerCount_, cornerVerts_);
  std::copy(cornerFlags_ + drop, cornerFlags_ + cornerCount_, cornerFlags_);
  std::copy(cornerPolys_ + drop, cornerPolys_ + cornerCount_, cornerPolys_);
  cornerCount_ = n;
  MeasureCorners();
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

  const Vec3 start = FromArray(corridor_.Pos());
  Face(FromArray(cornerVerts_) - start, dt);
  Vec3 at = start;
  float travelled = 0.0f;
  // The shortest way from a point on the shortest way is the rest of it: a
  // walk that keeps to the straight legs keeps the corners still ahead.
  int passed = 0;
  bool onTheLine = true;
  for (int i = 0; i < cornerCount_ && step > 1e-6f; ++i) {
    const Vec3 corner = FromArray(cornerVerts_ + 3 * i);
    const Vec3 toCorner = corner - at;
    const float length = toCorner.Magnitude();
    const bool reaches = length <= step;
    const Vec3 next = reaches ? corner : at + toCorner * (step / length);
    const float goal[3] = {next.x, next.y, next.z};
    if (!corridor_.MovePosition(*mesh, goal)) {
      onTheLine = false;
      break;
    }
    const Vec3 moved = FromArray(corridor_.Pos());
    if (FlatSqrDistance(moved, next) > kOffTheLine * kOffTheLine)
      onTheLine = false;
    else if (reaches && onTheLine)
      passed = i + 1;
    const float d = Vec3::Distance(at, moved);
    travelled += d;
    step -= std::max(d, std::min(length, step));  // a wall that stops the move still uses up the step
    at = moved;
  }
  // Corners cut off at kLookAheadCorners leave the way past the last one unknown.
  if (onTheLine && cornerCount_ > 0 && (cornerFlags_[cornerCount_ - 1] & DT_STRAIGHTPATH_END))
    DropCorners(passed);
  else
    cornersFresh_ = false;
  remaining_ = std::max(0.0f, remaining_ - travelled);
  GetTransform().SetPosition(at + Vec3{0.0f, baseOffset_, 0.0f});
  // Where the Transform is now, without reading it back through the parents.
  placedAt_ = at;
  velocity_ = (at - start) / dt;
}

}  // namespace reaper

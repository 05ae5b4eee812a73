#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/base/Quat.h"
#include "engine/base/Vec3.h"
#include "engine/nav/NavCorridor.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"

namespace reaper {

// A character that walks the current navigation mesh. SetDestination plans a
// path at once (there is no pending state); the agent then moves its Transform
// along it in its own Update, by Time::DeltaTime() (scaled time), keeps to the
// mesh surface and turns to face where it goes. Agents do not avoid one
// another: they may pass through each other, and so never block each other's
// arrival. The walk happens in Component::Update, in no set order with other
// components' updates: a destination given later in a frame is walked from
// the next frame on.
//
// A destination given again each frame (a chase, a file of followers) costs
// little while it stays put or moves about inside the polygon the path ends
// in (or off the mesh beside it, snapping onto it): the path keeps its
// polygons and only its end moves. A destination that moves farther is slid
// into the next polygon or planned afresh, and so is one that has moved on
// for half a second of frames (a shorter way may have opened up).
//
// Arrival: the agent stops moving once the path ahead is no longer than
// stoppingDistance; the path is kept (HasPath stays true) until ResetPath,
// Warp, a new destination or disabling the component.
//
// Off the mesh: a destination anywhere snaps to the nearest mesh point. The
// agent itself must stand within NavMesh::NearHalfExtents of the mesh (it is
// drawn onto it when it starts to move); farther away, or with no mesh at all,
// it logs once and stays put. Moving the Transform from outside (a tween) is
// seen on the next call or frame, and the agent walks on from there.
//
// Template properties: "speed", "angularSpeed", "acceleration",
// "stoppingDistance", "radius", "height", "baseOffset".
class NavMeshAgent : public Component {
  REAPER_COMPONENT(NavMeshAgent)

  // RemainingDistance when there is no path.
  static constexpr float kNoPath = std::numeric_limits<float>::infinity();
  // Corners of the path ahead looked at each frame; a longer path counts the
  // rest of its length as a straight line to the end until they come closer.
  static constexpr int kLookAheadCorners = 16;

  NavMeshAgent();
  ~NavMeshAgent() override;

  // Top walking speed, world units per second, >= 0.
  float Speed() const { return speed_; }
  void SetSpeed(float speed);
  // Turning rate towards the walking direction, degrees per second, >= 0
  // (0: the agent never turns itself).
  float AngularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float degreesPerSecond);
  // Gain and loss of speed, world units per second squared, >= 0. 0 starts
  // and stops at once; above 0 the agent also slows down before it arrives.
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration);
  // World units, >= 0: how far short of the destination the agent stops.
  float StoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float distance);
  // Body size in world units, >= 0. Kept for the characters' own use: the mesh
  // is built for NavMeshBuildSettings::agentRadius and agents do not collide.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  // World units: the Transform rides this far above the mesh surface.
  float BaseOffset() const { return baseOffset_; }
  void SetBaseOffset(float offset) { baseOffset_ = offset; }

  // Plans a path to `target` (snapped to the mesh). False, with the agent left
  // as it was, when the component is disabled or inactive, there is no mesh,
  // or the agent is too far from the mesh; each of these is logged once.
  bool SetDestination(Vec3 target);
  // The end of the current path: the snapped destination, or the nearest
  // reachable point when the destination cannot be reached. Zero without a path.
  Vec3 Destination() const { return hasPath_ ? destination_ : Vec3::Zero(); }
  bool HasPath() const { return hasPath_; }
  // Paths are planned synchronously: never pending.
  bool PathPending() const { return false; }
  NavPathStatus PathStatus() const { return hasPath_ ? pathStatus_ : NavPathStatus::Invalid; }
  // Along the path from the agent to its end, world units; kNoPath without one.
  float RemainingDistance() const { return hasPath_ ? remaining_ : kNoPath; }
  // A stopped agent keeps its path but does not move until un-stopped.
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  // World units per second over the last frame; zero while not moving.
  Vec3 Velocity() const { return velocity_; }
  // Whether the agent is placed on the current mesh.
  bool IsOnNavMesh() const;

  // Jumps to the mesh point nearest `position` (within NavMesh::NearHalfExtents)
  // and drops the path. False, with nothing changed, when there is no such point.
  bool Warp(Vec3 position);
  // Drops the path; the agent stands where it is.
  void ResetPath();

  void Read(const nlohmann::json& properties) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class Placement { Same, Moved, Failed };
  // Makes sure the corridor starts where the Transform is, on the current
  // mesh. Moved: the corridor was started afresh (any path must be planned
  // again). Failed (logged once): the agent is too far from the mesh.
  Placement Place(NavMesh& mesh);
  // A destination's nearest mesh point and its polygon (0: not looked up yet).
  struct Snap {
    dtPolyRef ref = 0;
    Vec3 point;
  };
  // Plans afresh to `target`, snapped to the mesh unless `snap` already holds
  // its nearest point.
  bool Plan(NavMesh& mesh, Vec3 target, const Snap* snap = nullptr);
  // Moves the end of a complete path to `target` when the target lies over
  // the path's last polygon, slides to over a polygon next to it, or lies off
  // the mesh with its nearest point on the last polygon (or is the one it
  // already aims at); false when the path must be planned afresh, with
  // `snap` set when the nearest point was looked up on the way.
  bool Retarget(NavMesh& mesh, Vec3 target, Snap& snap);
  // Corners of the path ahead into cornerVerts_ (found again only when the
  // corridor changed in another way than by walking along them); returns the
  // path length left.
  float LookAhead(NavMesh& mesh);
  // Drops the corners walked past (the first `passed`, then any the position
  // now stands on), as finding them afresh would.
  void DropCorners(int passed);
  // cornerTail_ for the corners held.
  void MeasureCorners();
  void Face(Vec3 direction, float dt);
  Vec3 GroundPosition() const;
  void WarnOnce(std::uint8_t reason, const char* what);

  NavCorridor corridor_;
  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 0.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;

  bool hasPath_ = false;
  bool stopped_ = false;
  bool truncated_ = false;  // the corridor ends short of a destination it may still reach
  NavPathStatus pathStatus_ = NavPathStatus::Invalid;
  Vec3 destination_;
  Vec3 requested_;    // the snapped destination, kept to plan again
  Vec3 aimed_;        // the destination as last given, before snapping
  int endMoves_ = 0;  // moves of the path's end since it was planned
  float remaining_ = kNoPath;
  float currentSpeed_ = 0.0f;
  Vec3 velocity_;

  // Where this agent last put itself, on the mesh, and for which mesh; a
  // Transform found elsewhere was moved by someone else.
  bool placed_ = false;
  std::uint32_t placedGeneration_ = 0;
  Vec3 placedAt_;

  std::uint8_t warned_ = 0;  // reasons already logged, cleared when things work again

  // Facing: the direction last turned to in full and the world rotation set
  // for it. While both hold, the agent already faces where it walks.
  bool facing_ = false;
  Vec3 facingDirection_;
  Quat facingRotation_;
  // The half-turn of one frame (angularSpeed times the step), radians.
  float turnDegrees_ = -1.0f;
  float turnCos_ = 1.0f;
  float turnSin_ = 0.0f;

  bool cornersFresh_ = false;  // the corners start at the corridor's position and end at its target
  int cornerCount_ = 0;
  // World units along the corners from the first to the last, and on to the
  // target when the last is not the path's end: the path length left is the
  // way to the first corner and this, while the corners stay.
  float cornerTail_ = 0.0f;
  float cornerVerts_[kLookAheadCorners * 3];
  unsigned char cornerFlags_[kLookAheadCorners];
  dtPolyRef cornerPolys_[kLookAheadCorners];
};

}  // namespace reaper

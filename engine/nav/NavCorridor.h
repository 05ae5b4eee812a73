#pragma once

#include <DetourNavMesh.h>

#include <vector>

namespace reaper {

class NavMesh;

// An agent's path as a corridor of mesh polygons, from where it stands to its
// target: the steps of Detour's path corridor, made here over the mesh's
// queries, so that the native library and its WebAssembly build (which has no
// corridor) walk agents the same way.
class NavCorridor {
 public:
  // Holds up to `maxPolygons` polygons (a longer corridor is cut at its end).
  explicit NavCorridor(int maxPolygons);
  NavCorridor(const NavCorridor&) = delete;
  NavCorridor& operator=(const NavCorridor&) = delete;

  // A corridor of one polygon, standing and aiming at `pos` on it.
  void Reset(dtPolyRef ref, const float* pos);
  // Replaces the polygons ahead (the first is where the agent stands) and the target on the last.
  void SetCorridor(const float* target, const dtPolyRef* polys, int count);
  // Moves the target to `target`, which the caller has found on the last
  // polygon: over it (NavMesh::OverPolygon), or else its nearest point to
  // somewhere off the mesh; the polygons stay as they are.
  void SetTarget(const float* target, bool over);
  // Slides the target along the mesh surface to `pos` and ends the corridor
  // with the polygons slid through (from the first of them it already held).
  // False, with nothing changed, unless the slide reaches `pos` itself (a
  // wall, the mesh's edge or a long way stop it) with the surface there no
  // more than `maxHeightOff` above or below `pos`.
  bool MoveTarget(const NavMesh& mesh, const float* pos, float maxHeightOff);
  // The turns of the straight path ahead (up to `maxCorners`, points too near
  // the position left out), with Detour's straight path flags; the count.
  int FindCorners(const NavMesh& mesh, float* corners, unsigned char* flags, dtPolyRef* refs, int maxCorners);
  // Slides the position towards `pos` along the mesh surface and drops the
  // polygons walked past. False when the move could not be made.
  bool MovePosition(const NavMesh& mesh, const float* pos);

  const float* Pos() const { return state_.pos; }
  const float* Target() const { return state_.target; }
  dtPolyRef FirstPoly() const { return state_.path.empty() ? 0 : state_.path[0]; }
  dtPolyRef LastPoly() const { return state_.path.empty() ? 0 : state_.path.back(); }
  // A corridor of one polygon that the position lies over (Detour's inside test).
  bool HoldsPosition() const { return state_.path.size() == 1 && state_.posInside; }

 private:
  // Held in place, not behind a pointer: an agent reads its position every
  // frame, and each step through memory is a likely cache miss in a crowd.
  struct State {
    std::vector<dtPolyRef> path;  // from the polygon the agent stands on to the target's
    int maxPath = 0;
    float pos[3] = {0.0f, 0.0f, 0.0f};
    float target[3] = {0.0f, 0.0f, 0.0f};
    // The position and the target lie over the first and the last polygon by
    // Detour's inside test (the queries that put them there said so).
    bool posInside = false;
    bool targetInside = false;
  };
  State state_;
};

}  // namespace reaper

#pragma once

#include <DetourNavMesh.h>

#include <memory>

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
  ~NavCorridor();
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

  const float* Pos() const;
  const float* Target() const;
  dtPolyRef FirstPoly() const;
  dtPolyRef LastPoly() const;
  // A corridor of one polygon that the position lies over (Detour's inside test).
  bool HoldsPosition() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace reaper

/*
 * Keeps an agent's corridor in Detour's own dtPathCorridor, which holds the polygons, the position
 * and the target, so most methods are one call into it. Finding corners and moving also need a
 * query and a filter; these are borrowed from the mesh passed in and not kept here. Changing only
 * the target goes through a scratch buffer.
 */
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <vector>

#include "engine/nav/NavCorridor.h"
#include "engine/nav/NavMesh.h"

namespace reaper {

struct NavCorridor::State {
  dtPathCorridor corridor;
  // The polygons while the target moves: the library sets a target only
  // together with a copy of the polygons, and copies them from elsewhere.
  std::vector<dtPolyRef> scratch;
};

NavCorridor::NavCorridor(int maxPolygons) : state_(std::make_unique<State>()) {
  state_->corridor.init(maxPolygons);
  // As long as the corridor's own limit, so the copy in SetTarget fits without growing the buffer.
  state_->scratch.resize(static_cast<std::size_t>(std::max(1, maxPolygons)));
}

NavCorridor::~NavCorridor() = default;

void NavCorridor::Reset(dtPolyRef ref, const float* pos) { state_->corridor.reset(ref, pos); }

void NavCorridor::SetCorridor(const float* target, const dtPolyRef* polys, int count) {
  state_->corridor.setCorridor(target, polys, count);
}

void NavCorridor::SetTarget(const float* target) {
  dtPathCorridor& c = state_->corridor;
  const int count = c.getPathCount();
  // Before the first Reset there is no polygon for a target to lie on, so the call changes
  // nothing.
  if (count <= 0) return;
  std::copy(c.getPath(), c.getPath() + count, state_->scratch.begin());
  c.setCorridor(target, state_->scratch.data(), count);
}

int NavCorridor::FindCorners(const NavMesh& mesh, float* corners, unsigned char* flags, dtPolyRef* refs,
                             int maxCorners) {
  return state_->corridor.findCorners(corners, flags, refs, maxCorners, mesh.Query(), &mesh.Filter());
}

bool NavCorridor::MovePosition(const NavMesh& mesh, const float* pos) {
  return state_->corridor.movePosition(pos, mesh.Query(), &mesh.Filter());
}

const float* NavCorridor::Pos() const { return state_->corridor.getPos(); }
const float* NavCorridor::Target() const { return state_->corridor.getTarget(); }
dtPolyRef NavCorridor::FirstPoly() const { return state_->corridor.getFirstPoly(); }
dtPolyRef NavCorridor::LastPoly() const { return state_->corridor.getLastPoly(); }

}  // namespace reaper

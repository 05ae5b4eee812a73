#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include "engine/nav/NavCorridor.h"
#include "engine/nav/NavMesh.h"

namespace reaper {

struct NavCorridor::State {
  dtPathCorridor corridor;
};

NavCorridor::NavCorridor(int maxPolygons) : state_(std::make_unique<State>()) { state_->corridor.init(maxPolygons); }

NavCorridor::~NavCorridor() = default;

void NavCorridor::Reset(dtPolyRef ref, const float* pos) { state_->corridor.reset(ref, pos); }

void NavCorridor::SetCorridor(const float* target, const dtPolyRef* polys, int count) {
  state_->corridor.setCorridor(target, polys, count);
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

}  // namespace reaper

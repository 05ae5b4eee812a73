/*
 * Starts and stops routines on one shared runner, which is created on first use.
 */
#include "game/core/CoDelegator.h"

namespace reaper {

RoutineRunner& CoDelegator::Runner() {
  if (!runner_) runner_ = std::make_unique<RoutineRunner>();
  return *runner_;
}

RoutineHandle CoDelegator::StartRoutine(Routine routine) {
  CoDelegator* self = Instance();
  if (!self) {
    Log::Error("CoDelegator: no scene to run the routine in; it is dropped");
    return {};
  }
  return self->Runner().Start(std::move(routine));
}

// Tests HasInstance first, so stopping without an instance does nothing and logs nothing.
void CoDelegator::StopRoutine(RoutineHandle handle) {
  if (HasInstance()) Instance()->Runner().Stop(handle);
}

}  // namespace reaper

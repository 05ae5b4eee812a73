#pragma once

#include <memory>

#include "engine/run/RoutineRunner.h"
#include "game/core/SingletonMonoBehavior.h"

namespace reaper {

// The shared runner of timed routines. It sits on the start-up object, which
// lives as long as the game, so a routine keeps running after the window or
// object that started it has closed or gone back to the pool.
class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
  REAPER_COMPONENT(CoDelegator)

  static RoutineHandle StartRoutine(Routine routine);
  static void StopRoutine(RoutineHandle handle);

  RoutineRunner& Runner();

 protected:
  void OnSingletonDestroy() override { runner_.reset(); }

 private:
  std::unique_ptr<RoutineRunner> runner_;
};

}  // namespace reaper

#pragma once

#include <functional>

#include "engine/base/Vec3.h"

namespace reaper {

class Transform;

// What windows need from the actors and the world view above them. The
// owning layer sets each hook at start-up; an unset hook means "nothing
// there" and the window behaves as if the target were absent.
struct UiHooks {
  // PeopleMgr.GetFirstPeople, mended for the tutorial pointer: a wandering,
  // unclaimed person to tap (left side first), or nullptr when nobody can be
  // tapped right now (none yet, or all dying, walking out or claimed).
  static inline std::function<Transform*()> getFirstPeople;
  // Where a tap on that person lands (its body, not its feet); unset: its position.
  static inline std::function<Vec3(const Transform&)> tapPointOf;
  // The pointer is on that person (nullptr: on nobody): it stands until released.
  static inline std::function<void(Transform*)> holdPeople;
  // WorldViewMgr.GetGuidePoint: the world object of the current tutorial step.
  static inline std::function<Transform*()> getGuidePoint;

  static void Reset() {
    getFirstPeople = nullptr;
    tapPointOf = nullptr;
    holdPeople = nullptr;
    getGuidePoint = nullptr;
  }
};

}  // namespace reaper

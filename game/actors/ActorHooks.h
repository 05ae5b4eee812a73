#pragma once

#include <functional>
#include <vector>

#include "engine/base/Vec3.h"

namespace reaper {

class GameObject;
class IGraveGhost;
class Transform;

// A grave slot's scene view as the actors see it: where its queue starts,
// where a ghost walks in and where the soul effect plays. The grave view of
// the world implements it; actors only keep the pointer while they use it.
class IGraveSpot {
 public:
  virtual ~IGraveSpot() = default;

  // The grave's own pooled object (the bat hovers beside it).
  virtual Transform* GetPoint() = 0;
  // Head of the slot's ghost queue; places 1, 2, ... stand 1.25 further down -z.
  virtual Transform* GetWaitPoint() = 0;
  // Where the ghost at the head walks into the grave.
  virtual Transform* GetIntoPoint() = 0;
  // Where the soul effect plays when a ghost has entered.
  virtual Transform* GetFXPoint() = 0;
  // The ghost stands at its place: the slot starts counting if it is the head.
  virtual void CheckFirst(IGraveGhost* ghost) = 0;
};

// The few questions actors ask the world view, which sits above them and may
// not be included here. The world view sets these when it is built; an unset
// hook means "nothing there" (the world is not built), never an error.
struct ActorHooks {
  // WorldViewMgr.GetWaitGrave: the view of grave `index` (0..9), or nullptr
  // when that slot has no view yet (still locked) or the index is out of range.
  static inline std::function<IGraveSpot*(int index)> getWaitGrave;
  // WorldViewMgr.GetSubmitPoint: where full reapers hand in their ghosts.
  static inline std::function<Transform*()> getSubmitPoint;
  // WorldViewMgr.GetGuidePoint: the world object the current tutorial step
  // points at, or nullptr for the steps without one.
  static inline std::function<Transform*()> getGuidePoint;
  // WorldView.GetOverviewPoints: what the camera frames when the tutorial
  // ends (and, with the heads of the graves' queues, a landscape start).
  static inline std::function<void(std::vector<Vec3>& out, bool queueHeads)> getOverviewPoints;
  // WorldView.OpenPanelOffScreen: an open floating panel has left the screen.
  static inline std::function<bool()> isOpenPanelOffScreen;

  static void Reset() {
    getWaitGrave = nullptr;
    getSubmitPoint = nullptr;
    getGuidePoint = nullptr;
    getOverviewPoints = nullptr;
    isOpenPanelOffScreen = nullptr;
  }
};

}  // namespace reaper

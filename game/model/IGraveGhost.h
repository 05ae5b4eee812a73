#pragma once

namespace reaper {

// What a grave slot needs from a ghost in its queue. The ghost actor
// implements it; the slot only keeps pointers and never owns the ghost.
// On the bus (AddGraveWait) a ghost travels as an IGraveGhost*, so the
// sender passes MsgValue(static_cast<IGraveGhost*>(ghost)).
class IGraveGhost {
 public:
  virtual ~IGraveGhost() = default;

  // Walk to queue place `place` (0 = head).
  virtual void WaitRefresh(int place) = 0;
  // At the head: wait while the slot's production timer counts.
  virtual void SwitchToEnterCount() = 0;
  // The timer ran out: walk into the grave and pay `gain` on arrival.
  virtual void SwitchToMoveEnter() = 0;

  // Gold this ghost pays when it enters (before the double-income boost);
  // fixed when it reaches the head, so a level-up while it waits does not change it.
  double gain = 0.0;
};

}  // namespace reaper

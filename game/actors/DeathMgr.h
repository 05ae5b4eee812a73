#pragma once

#include <vector>

#include "engine/base/Vec3.h"
#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

class DeathProxy;
class Transform;

// Creates the reapers (one per Hire level), stands them in a row and relays
// the bus messages that concern them.
class DeathMgr : public Singleton<DeathMgr> {
 public:
  // Start-up step 21.
  void Init() { InitMsg(); }
  void Clear() { ClearMsg(); }
  void InitMsg();
  void ClearMsg();

  // A new reaper from the pool at the next place of the row; nullptr when
  // the template is missing (logged).
  DeathProxy* CreateDeath();
  // One reaper per Hire level of the current world, in their row.
  void CreateAll();
  // A travel: every reaper goes back to the pool.
  void ClearScene();
  // x = 0, 1.5, -1.5, 3, -3, ... on the line z = 8.5.
  Vec3 GetPos(int index) const;
  Transform* GetFirstDeath() const;
  const std::vector<DeathProxy*>& DeathList() const { return deathList; }

  // Bus handlers.
  void StartBattle(MsgArgs args);
  void UpgradeSuccess(MsgArgs args);
  void CheckDeath(MsgArgs args);
  void NewGhost(MsgArgs args);
  void UseAD(MsgArgs args);
  void DeathRefreshTarget(MsgArgs args);

  Vec3 defaultPos{0.0f, 0.0f, 8.5f};

 private:
  std::vector<DeathProxy*> deathList;
};

}  // namespace reaper

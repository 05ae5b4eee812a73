#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"
#include "game/model/WorldInfo.h"

namespace reaper {

// The registry of worlds and the economy's entry point: builds every world of
// the table (each reads its saved state), ticks the current one, keeps its
// income per second and routes the grave and offline messages to it.
class WorldMgr : public Singleton<WorldMgr> {
 public:
  static constexpr std::string_view CUR_WORLD_ID = "CUR_WORLD_ID";
  // The highest world the gate has opened; worlds open in table order.
  static constexpr std::string_view OPEN_WORLD_ID = "OPEN_WORLD_ID";
  // Opening world n costs this many times the price of its first grave.
  static constexpr double GATE_PRICE_MUL = 500.0;

  // Why a travel did not happen.
  enum class TravelResult { Done, NoSuchWorld, AlreadyThere, NotOpenable, TooPoor, NoScene };

  // Start-up step 18, after the tables are loaded.
  void Init();
  void Clear() { ClearMsg(); }
  void InitMsg();
  void ClearMsg();
  // Ticks only the current world's graves and houses.
  void Update();

  void RefreshIncome();
  int GetUnlockHouseCount() const;
  int GetLeastGraveIndex() const;
  int GetMostGraveIndex() const;
  double GetUnlockCostByIndex(int index) const;
  double GetUpgradeCost(int index, int level) const;

  // Every grave of the current world works and every house is built: the gate stands open.
  bool IsCurWorldComplete() const;
  // The world after the current one in the table; nullptr after the last.
  WorldInfo* NextWorld() const;
  // What opening `id` costs; 0 for a world already opened.
  double GetGatePrice(int id) const;
  // Gold the gate leaves the player on top of its price: the first grave and
  // the first reaper of world `id` (only the current world earns, so a
  // player who arrives with less could never buy anything there).
  double GetStartReserve(int id) const;
  bool IsOpened(int id) const { return worldDic.count(id) > 0 && id <= OpenWorldID(); }
  int OpenWorldID() const { return m_openWorldID; }
  // The opened worlds in table order: the gate's window offers each.
  std::vector<WorldInfo*> OpenedWorlds() const;
  // Whether Travel(id) would go, without doing it.
  TravelResult CheckTravel(int id) const;
  // Goes to world `id`: an opened one, or the next one when the current world
  // is complete and the gold pays its price. The boosts end, the old world's
  // scene is put away and the new one's built (through ModelHooks), the HUD
  // hears RefreshWorld, and the game saves. Refused (logged) otherwise.
  TravelResult Travel(int id);
  static const char* TravelResultName(TravelResult result);

  int GetCurWorldID() const { return m_curWorldID; }
  // The id read from the store (kept as it was when it names no world).
  int GetStoredWorldID() const { return m_storedWorldID; }
  void SetCurWorldID(int id);
  // The current world; nullptr only when the world table is empty.
  WorldInfo* CurWorld() const { return curWorld_; }
  const std::map<int, std::unique_ptr<WorldInfo>>& WorldDic() const { return worldDic; }

  // Gold per second of the current world's working graves, without boosts.
  double SecondIncome = 0.0;

  // Bus handlers.
  void UnlockGraveSuccess(MsgArgs args);
  void AddGraveWait(MsgArgs args);
  void UpgradeSuccess(MsgArgs args);
  void AddOffsetCount(MsgArgs args);
  void MinusOfflineTime(MsgArgs args);

 private:
  std::map<int, std::unique_ptr<WorldInfo>> worldDic;
  WorldInfo* curWorld_ = nullptr;
  int m_curWorldID = 1;
  int m_storedWorldID = 1;
  int m_openWorldID = 1;
};

}  // namespace reaper

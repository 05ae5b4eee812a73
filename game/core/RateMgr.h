#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

// Asks for a store rating when the first grave of the first world reaches
// level 5 (again after each prestige reset). Whether the player rated is not
// remembered.
class RateMgr : public Singleton<RateMgr> {
 public:
  RateMgr();

  void Init() { InitMsg(); }
  void Clear() { ClearMsg(); }
  // Listens for ShowRate [int grave line, int level].
  void InitMsg();
  void ClearMsg();

  void OnShowRate(MsgArgs objs);
  // Opens the rating window when `floorID` is a rated line and `lv` is its level.
  void ShowRateWindow(std::int32_t floorID, std::int32_t lv);
  // Hands over to the native rating dialog; false where there is no store.
  static bool ShowRate();

  // The window lives in the UI layer, which installs how to open it; until
  // then a request is only logged.
  static void SetWindowOpener(std::function<void()> opener);

  // Grave line (index + 10 x world Index - 9) -> the level that asks.
  std::map<std::int32_t, std::int32_t> floorLvDic;

 private:
  static inline std::function<void()> opener_;
};

}  // namespace reaper

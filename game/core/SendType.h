#pragma once

namespace reaper {

// The kinds of message on the bus. The numbers are fixed: kinds that nothing
// sends or handles keep theirs.
enum class SendType : int {
  TimeUpdate = 1,
  LoadingProgress = 2,
  SignChane = 3,
  GradeChange = 4,
  ExpChange = 5,
  GoldChange = 6,
  ScoreChange = 7,
  RoleChange = 8,
  SignDayChange = 9,
  TryUnLockItem = 10,
  UnLockItemSuccess = 11,
  UseItemChange = 12,
  TaskComplete = 13,
  TaskValueChange = 14,
  LangChange = 15,
  UseAD = 16,
  ChangeWorld = 17,
  RefreshADCount = 18,
  DiamondChange = 19,
  RefreshWorld = 20,
  StartBattle = 21,
  SaveGame = 22,
  HideFlyReward = 23,
  ShowFlyReward = 24,
  TotalBoostMulChange = 25,
  MinusOfflineTime = 26,
  NextGuide = 27,
  SetGuide = 28,
  ShowFlyCoin = 29,
  UnlockGrave = 30,
  UpgradeGrave = 31,
  DisableAllUI = 32,
  UpgradeSuccess = 33,
  UnlockHouse = 34,
  CreatePeople = 35,
  CheckDeath = 36,
  RemovePeople = 37,
  AddGraveWait = 38,
  RemoveGhost = 39,
  NewGhost = 40,
  AddOffsetCount = 41,
  DeathRefreshTarget = 42,
  ShowRate = 43,
  ShowTip = 44,
  UprgadePrestige = 45,
  TryInterAD = 46,
  // The player chose another text size (stored as "TextSize"): layouts that
  // scale their text follow. No arguments.
  TextSizeChanged = 47,
};

inline constexpr int kSendTypeFirst = 1;
inline constexpr int kSendTypeLast = 47;

}  // namespace reaper

/*
 * Turns a preset name into a filled preference store. Write checks the name, loads the reference
 * tables, picks a world and hands it to WriteLoop or WriteLate, which set their values through the
 * game's item models rather than by raw keys. The tables must be loaded first, because the default
 * world, the check of late-N and the upgrade records are all read from them. A single flush ends
 * the work, and each failure on the way returns false with its reason in the error text.
 */
#include "game/SavePresets.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "game/StartFailure.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/RefDataMgr.h"
#include "game/core/RefUpgrade.h"
#include "game/core/RefWorld.h"
#include "game/model/GraveInfo.h"
#include "game/model/GraveItemInfo.h"
#include "game/model/GuideMgr.h"
#include "game/model/HouseInfo.h"
#include "game/model/HouseItemInfo.h"
#include "game/model/UpgradeInfo.h"
#include "game/model/WorldMgr.h"

namespace reaper::SavePresets {

namespace {

struct GraveSetting {
  int level;
  int prestige;  // at most the slot index + 1
};

// A late player has worked the first graves hardest: two at the top level
// (the first with no prestige left, the second with one more reset to go)
// down to a grave just bought.
constexpr GraveSetting kLateGraves[GraveInfo::MAX_GRAVE] = {
    {25, 1}, {25, 1}, {22, 2}, {16, 3}, {15, 0}, {12, 2}, {10, 0}, {8, 1}, {4, 0}, {1, 0},
};

void FinishTutorial() {
  GuideMgr& guide = GuideMgr::Instance();
  guide.SetCurGuideType(GuideType::FinishGuide);
  guide.SetIsGuide(false);
}

// The remaining time goes to zero together with the state, so a finished house has no countdown
// left over.
void CompleteHouse(int world, int index) {
  HouseItemInfo house(world, index);
  house.SetUnlockLeft(0.0f);
  house.SetState(UnlockState::Unlock);
}

// Sets each record of the given type, since the loop does not stop at the first match. With `top`
// true every record gets its own MaxLv and `level` is ignored.
void SetUpgrade(int world, UpgradeType type, bool top, int level) {
  for (const RefUpgrade& record : RefUpgrade::cacheMap) {
    if (record.UpgradeType != type) continue;
    UpgradeInfo info(world, record);
    info.SetLevel(top ? record.MaxLv : level);
  }
}

void WriteLoop(int world) {
  FinishTutorial();
  CompleteHouse(world, 0);
  {
    GraveItemInfo first(world, 0);
    first.SetUnlockState(UnlockState::Unlock);
    GraveItemInfo next(world, 1);
    next.SetUnlockState(UnlockState::WaitLock);
  }
  SetUpgrade(world, UpgradeType::Hire, false, 1);
  CurrencyMgr::Instance().SetGold(0.0);
}

void WriteLate(int world) {
  FinishTutorial();
  for (int i = 0; i < HouseInfo::MAX_HOUSE; ++i) CompleteHouse(world, i);
  // Slot and table row share the index: slot 3 gets level 16 and prestige 3, within its limit of
  // 4.
  for (int i = 0; i < GraveInfo::MAX_GRAVE; ++i) {
    GraveItemInfo slot(world, i);
    slot.SetUnlockState(UnlockState::Unlock);
    slot.SetLevel(kLateGraves[i].level);
    slot.SetPrestigeLv(kLateGraves[i].prestige);
  }
  for (UpgradeType type : {UpgradeType::Hire, UpgradeType::Speed, UpgradeType::Capacity})
    SetUpgrade(world, type, true, 0);
  CurrencyMgr::Instance().SetGold(0.0);
}

}  // namespace

const std::vector<std::string_view>& Names() {
  static const std::vector<std::string_view> names = {"loop", "late"};
  return names;
}

namespace {
// The world of "late-N", or 0 for another name (the table is not read here).
int LateWorld(std::string_view name) {
  constexpr std::string_view kLate = "late-";
  if (name.size() <= kLate.size() || name.substr(0, kLate.size()) != kLate) return 0;
  int n = 0;
  for (char c : name.substr(kLate.size())) {
    // The size test comes before the multiplication, so n is at most 1000 there and ends at 10009
    // or less, far from overflowing. "late-12" runs through 1 to 12; "late-0" yields 0 and so
    // counts as unknown.
    if (c < '0' || c > '9' || n > 1000) return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}
}  // namespace

// Accepts late-N by its form alone, so it works before the tables are loaded; Write looks the
// world up afterwards.
bool Has(std::string_view name) {
  if (LateWorld(name) > 0) return true;
  for (std::string_view n : Names())
    if (n == name) return true;
  return false;
}

std::string NameList() {
  std::string out;
  for (std::string_view n : Names()) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  out += ", late-N";
  return out;
}

bool Write(std::string_view name, std::string& error) {
  if (!Has(name)) {
    error = "unknown preset \"" + std::string(name) + "\" (known: " + NameList() + ")";
    return false;
  }
  if (const std::string damage = RefDataMgr::Instance().InitBasic(); !damage.empty()) {
    StartFailure::Report(damage);
    // Report keeps the first damage it was given, so this line can name an earlier one than
    // `damage`.
    error = StartFailure::Line();
    return false;
  }
  // The first world of the table is the one a new player starts in.
  int world = RefWorld::cacheMap.begin()->Index;
  if (const int late = LateWorld(name); late > 0) {
    if (!RefWorld::cacheMap.Find(late)) {
      error = "preset \"" + std::string(name) + "\": there is no world " + std::to_string(late) + " in the world table";
      return false;
    }
    world = late;
    LocalSave::SetInt(WorldMgr::CUR_WORLD_ID, world);
    LocalSave::SetInt(WorldMgr::OPEN_WORLD_ID, world);
  }
  // The name has passed Has, so whatever is not "loop" is "late" or late-N, and these differ only
  // in the world.
  if (name == "loop")
    WriteLoop(world);
  else
    WriteLate(world);
  if (!PrefStore::Current().Flush()) {
    error = "the prepared store could not be written to " + PrefStore::Current().File().string();
    return false;
  }
  Log::Info("prepared store \"" + std::string(name) + "\" written");
  return true;
}

}  // namespace reaper::SavePresets

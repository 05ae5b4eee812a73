#include "game/core/RefDataMgr.h"

#include "engine/scene/Resources.h"
#include "game/core/RefHouse.h"
#include "game/core/RefLanguage.h"
#include "game/core/RefProduct.h"
#include "game/core/RefTipGift.h"
#include "game/core/RefUnits.h"
#include "game/core/RefUpgrade.h"
#include "game/core/RefWorld.h"
#include "game/core/UpgradeType.h"

namespace reaper {

namespace {

constexpr int kLevels = 25;  // grave levels, each with its production row
constexpr int kHouses = 5;

// The table's file as the player would look for it.
std::string TableFile(std::string_view shortName) {
  const std::string resource = "refdata/" + std::string(shortName);
  if (auto file = Resources::Locate(resource, {".txt", ".tsv", ".json"})) return file->string();
  return (Resources::Root() / (resource + ".tsv")).string() + " (missing)";
}

template <class T>
std::string Damage(const std::string& what) {
  return TableFile(D2TableMgr::ShortName(T::kClassName)) + ": " + what;
}

// Rows keyed 1 to `count`, each present; the first missing one named.
template <class T>
std::string NeedKeys(int count, std::string_view column, std::string_view what) {
  for (int key = 1; key <= count; ++key)
    if (!T::cacheMap.Contains(key))
      return Damage<T>("no row with " + std::string(column) + " " + std::to_string(key) + " (" + std::string(what) +
                       " 1 to " + std::to_string(count) + " are needed)");
  return {};
}

std::string CheckWorlds() {
  // Worlds are numbered 1, 2, ... without gaps: the first is where a new
  // player starts, and every world's grave numbers follow from its Index.
  const int count = static_cast<int>(RefWorld::cacheMap.Count());
  if (count == 0) return Damage<RefWorld>("no rows (at least the world with Index 1 is needed)");
  for (const RefWorld& world : RefWorld::cacheMap)
    if (world.Index < 1 || world.Index > count)
      return Damage<RefWorld>("row " + std::to_string(world.line) + " has Index " + std::to_string(world.Index) +
                              " (the worlds must be numbered 1 to " + std::to_string(count) + " without gaps)");
  return {};
}

std::string CheckUpgrades() {
  // Each price up to MaxLv is read from the grave row of ten: Hire reaches
  // slot 2 x MaxLv - 1, Speed and Capacity slot MaxLv / 3.
  for (const RefUpgrade& upgrade : RefUpgrade::cacheMap) {
    const int highest = upgrade.UpgradeType == UpgradeType::Hire ? 5 : 29;
    if (upgrade.MaxLv < 1 || upgrade.MaxLv > highest)
      return Damage<RefUpgrade>("row " + std::to_string(upgrade.line) + " (" + EnumToName(upgrade.UpgradeType) +
                                ") has MaxLv " + std::to_string(upgrade.MaxLv) + ", outside 1 to " +
                                std::to_string(highest));
  }
  for (UpgradeType type : {UpgradeType::Hire, UpgradeType::Speed, UpgradeType::Capacity}) {
    bool found = false;
    for (const RefUpgrade& upgrade : RefUpgrade::cacheMap) found = found || upgrade.UpgradeType == type;
    if (!found) return Damage<RefUpgrade>("no row for the upgrade " + EnumToName(type));
  }
  return {};
}

template <class T>
std::string NeedRows() {
  return T::cacheMap.Empty() ? Damage<T>("no rows") : std::string();
}

}  // namespace

std::string RefDataMgr::InitBasic() {
  // A second start-up in the same process (tests) reads the files afresh.
  RefWorld::cacheMap.Clear();
  RefUnits::cacheMap.Clear();
  RefProduct::cacheMap.Clear();
  RefUpgrade::cacheMap.Clear();
  RefHouse::cacheMap.Clear();
  RefTipGift::cacheMap.Clear();
  RefLanguage::cacheMap.Clear();
  LoadGeneric(RefWorld::cacheMap);
  LoadGeneric(RefUnits::cacheMap);
  LoadGeneric(RefProduct::cacheMap);
  LoadGeneric(RefUpgrade::cacheMap);
  LoadGeneric(RefHouse::cacheMap);
  LoadGeneric(RefTipGift::cacheMap);
  // The translations: without the table (or a text in it) a label shows its
  // English key, so a damaged table costs words, never progress.
  LoadGeneric(RefLanguage::cacheMap);
  return FirstDamagedTable();
}

std::string RefDataMgr::FirstDamagedTable() {
  for (const std::string& damage :
       {CheckWorlds(), NeedRows<RefUnits>(), NeedKeys<RefProduct>(kLevels, "Lv", "levels"), CheckUpgrades(),
        NeedKeys<RefHouse>(kHouses, "Index", "houses"), NeedRows<RefTipGift>()})
    if (!damage.empty()) return damage;
  return {};
}

}  // namespace reaper

/*
 * Owns the worlds, tracks which one is current and keeps its income per second in SecondIncome.
 * Init builds the worlds from the table, picks the current one and then registers for the bus
 * messages, whose handlers pass their values on to that world and refresh the income where a grave
 * changed. Travel is the one path that switches worlds after Init: CheckTravel decides without
 * changing anything, then the gate is paid, the old scene is left, the pointer and saved id move,
 * and the new scene is entered. Without a current world, the handlers and getters do nothing or
 * return a fallback value.
 */
#include "game/model/WorldMgr.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/ADType.h"
#include "game/model/IGraveGhost.h"
#include "game/model/ModelAnalytics.h"
#include "game/model/ModelGold.h"
#include "game/model/ModelHooks.h"

namespace reaper {

namespace {
// Whether a message carries at least `n` values; logs the shortfall.
bool HasArgs(MsgArgs args, std::size_t n, const char* message) {
  // Guards the indexing of args in the handlers; surplus values are accepted.
  if (args.size() >= n) return true;
  Log::Error(std::string("WorldMgr: ") + message + " arrived with " + std::to_string(args.size()) + " values, needs " +
             std::to_string(n) + "; ignored");
  return false;
}
}  // namespace

void WorldMgr::Init() {
  m_curWorldID = LocalSave::GetInt(CUR_WORLD_ID, 1);
  // Keeps the id as it was saved, even when the fallback below changes m_curWorldID.
  m_storedWorldID = m_curWorldID;
  worldDic.clear();
  // Clearing the map destroyed the world this pointed to, so the pointer is reset before the
  // rebuild.
  curWorld_ = nullptr;
  WorldInfo* first = nullptr;
  for (const RefWorld& record : RefWorld::cacheMap) {
    auto world = std::make_unique<WorldInfo>(record);
    // The fallback is the first record in table order, which need not be the lowest index.
    if (!first) first = world.get();
    worldDic[record.Index] = std::move(world);
  }
  auto it = worldDic.find(m_curWorldID);
  if (it != worldDic.end()) {
    curWorld_ = it->second.get();
  } else if (first) {
    // A damaged store or a changed table: play the first world rather than
    // none. The saved id is left as it is, so a table that gets the world
    // back finds the player where they were.
    Log::Error("WorldMgr: saved world " + std::to_string(m_curWorldID) + " is not in the world table; using world " +
               std::to_string(first->refWorld.Index));
    curWorld_ = first;
    m_curWorldID = first->refWorld.Index;
  } else {
    Log::Error("WorldMgr: the world table is empty; there is no world to play");
  }
  // A store from before the gate (or one whose current world was set by
  // hand) has at least its current world open.
  m_openWorldID = std::max(LocalSave::GetInt(OPEN_WORLD_ID, 1), m_curWorldID);
  // The income is computed before the handlers are registered, so it is already set when the first
  // message arrives.
  RefreshIncome();
  InitMsg();
}

// One slot or house short of Unlock is enough to fail, including a house still building in
// WaitLock. CheckTravel requires this before a new world can be opened.
bool WorldMgr::IsCurWorldComplete() const {
  if (!curWorld_) return false;
  for (const auto& slot : curWorld_->graveInfo->InfoList())
    if (slot->GetUnlockState() != UnlockState::Unlock) return false;
  for (const auto& house : curWorld_->houseInfo->InfoList())
    if (house->GetState() != UnlockState::Unlock) return false;
  return true;
}

// Finds the next higher index, so gaps in the table are allowed: with worlds 1, 2 and 4, the one
// after 2 is 4.
WorldInfo* WorldMgr::NextWorld() const {
  if (!curWorld_) return nullptr;
  auto it = worldDic.upper_bound(curWorld_->refWorld.Index);
  return it == worldDic.end() ? nullptr : it->second.get();
}

double WorldMgr::GetGatePrice(int id) const {
  auto it = worldDic.find(id);
  // An unknown world gets the largest double, a price out of reach, rather than 0, which would
  // read as free.
  if (it == worldDic.end()) return std::numeric_limits<double>::max();
  if (IsOpened(id)) return 0.0;
  return GATE_PRICE_MUL * it->second->GetUnlockCostByIndex(0);
}

// Gold that must remain after the gate is paid. If the first grave costs 50, the reserve is 100:
// 50 for the grave and 50 for the first reaper. It is tested but never taken.
double WorldMgr::GetStartReserve(int id) const {
  auto it = worldDic.find(id);
  if (it == worldDic.end() || IsOpened(id)) return 0.0;
  // The first Hire level costs what the world's first grave costs.
  return 2.0 * it->second->GetUnlockCostByIndex(0);
}

// The pointers stay owned by worldDic and become invalid when Init rebuilds it.
std::vector<WorldInfo*> WorldMgr::OpenedWorlds() const {
  std::vector<WorldInfo*> out;
  for (const auto& [id, world] : worldDic)
    if (IsOpened(id)) out.push_back(world.get());
  return out;
}

// The order of the tests decides which reason is reported. The gate conditions and the gold apply
// only to a world not yet opened; going back to an opened one is free.
WorldMgr::TravelResult WorldMgr::CheckTravel(int id) const {
  if (worldDic.count(id) == 0) return TravelResult::NoSuchWorld;
  if (curWorld_ && curWorld_->refWorld.Index == id) return TravelResult::AlreadyThere;
  if (!IsOpened(id)) {
    const WorldInfo* next = NextWorld();
    // Only the world directly after the current one can be opened, and only once the current one
    // is complete.
    if (!next || next->refWorld.Index != id || !IsCurWorldComplete()) return TravelResult::NotOpenable;
    if (ModelGold::Balance() < GetGatePrice(id) + GetStartReserve(id)) return TravelResult::TooPoor;
  }
  // Tested before Travel takes any gold, so a missing scene never costs the player the gate price.
  if (ModelHooks::hasWorldScene && !ModelHooks::hasWorldScene(id)) return TravelResult::NoScene;
  return TravelResult::Done;
}

const char* WorldMgr::TravelResultName(TravelResult result) {
  switch (result) {
    case TravelResult::Done:
      return "done";
    case TravelResult::NoSuchWorld:
      return "there is no such world";
    case TravelResult::AlreadyThere:
      return "it is the current world";
    case TravelResult::NotOpenable:
      return "the gate to it is not open";
    case TravelResult::TooPoor:
      return "the gold does not cover the gate's price and the new world's first grave and reaper";
    case TravelResult::NoScene:
      return "its scene template is missing";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

WorldMgr::TravelResult WorldMgr::Travel(int id) {
  const TravelResult check = CheckTravel(id);
  if (check != TravelResult::Done) {
    (check == TravelResult::NoScene ? Log::Error : Log::Warning)("WorldMgr: no travel to world " + std::to_string(id) +
                                                                 ": " + TravelResultName(check) +
                                                                 "; staying in world " + std::to_string(m_curWorldID));
    return check;
  }
  const int from = m_curWorldID;
  // Remembered now because m_openWorldID changes below, while the event name, the log and the save
  // reason still need to know whether this trip opened the world.
  const bool opening = !IsOpened(id);
  if (opening) {
    // Paid before the world is marked as opened, since GetGatePrice returns 0 for an opened world.
    // A refused payment returns before anything has changed.
    if (!ModelGold::Spend(GetGatePrice(id), "world gate")) return TravelResult::TooPoor;
    m_openWorldID = id;
    LocalSave::SetInt(OPEN_WORLD_ID, id);
  }
  // The boosts end with the world. ChangeWorld only lowers their flags, so
  // the bat, the reapers' speed and the panels' double markers each hear
  // that their boost stopped.
  ADMgr& ads = ADMgr::Instance();
  // Read before ChangeWorld is sent, because that message lowers the flags and afterwards no boost
  // would appear to be running.
  const bool running[] = {ads.InUse(ADType::DoubleGain), ads.InUse(ADType::Speed), ads.InUse(ADType::Bat)};
  const ADType types[] = {ADType::DoubleGain, ADType::Speed, ADType::Bat};
  Send::SendMsg(SendType::ChangeWorld, Send::Empty());
  for (int i = 0; i < 3; ++i)
    if (running[i]) Send::SendMsg(SendType::UseAD, {MsgValue(false), MsgValue(types[i])});
  // The old scene is taken down while curWorld_ still points to its world, and before the queues
  // drop their ghost pointers.
  if (ModelHooks::leaveWorldScene) ModelHooks::leaveWorldScene();
  // The old world keeps its graves, houses and levels; only its ghosts in
  // the queues (scene actors) are gone with its scene.
  if (curWorld_) curWorld_->graveInfo->ClearQueues();
  // CheckTravel has confirmed that the id exists, so the lookup cannot insert an empty entry.
  curWorld_ = worldDic[id].get();
  SetCurWorldID(id);
  m_storedWorldID = id;
  // Refreshed before the new scene is built and RefreshWorld is sent, so neither sees the old
  // world's income.
  RefreshIncome();
  if (ModelHooks::enterWorldScene) ModelHooks::enterWorldScene();
  Send::SendMsg(SendType::RefreshWorld, Send::Empty());
  // The second number here is the world left behind, not an item position.
  ModelAnalytics::Track(opening ? "OpenWorld" : "ChangeWorld", id, from);
  Log::Info("WorldMgr: travelled from world " + std::to_string(from) + " to world " + std::to_string(id) +
            (opening ? " (opened)" : ""));
  // Requested last, when the gold, the opened world and the current id all have their new values.
  SaveRequest::Now(opening ? SaveReason::Unlock : SaveReason::Purchase);
  return TravelResult::Done;
}

void WorldMgr::InitMsg() {
  Send::RegisterMsg(SendType::UnlockGrave, this, &WorldMgr::UnlockGraveSuccess);
  Send::RegisterMsg(SendType::AddGraveWait, this, &WorldMgr::AddGraveWait);
  Send::RegisterMsg(SendType::UpgradeGrave, this, &WorldMgr::UpgradeSuccess);
  Send::RegisterMsg(SendType::AddOffsetCount, this, &WorldMgr::AddOffsetCount);
  Send::RegisterMsg(SendType::MinusOfflineTime, this, &WorldMgr::MinusOfflineTime);
}

// Mirrors InitMsg pair by pair; a message added there needs its line here, or the bus keeps a
// handler to this object.
void WorldMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::UnlockGrave, this, &WorldMgr::UnlockGraveSuccess);
  Send::UnregisterMsg(SendType::AddGraveWait, this, &WorldMgr::AddGraveWait);
  Send::UnregisterMsg(SendType::UpgradeGrave, this, &WorldMgr::UpgradeSuccess);
  Send::UnregisterMsg(SendType::AddOffsetCount, this, &WorldMgr::AddOffsetCount);
  Send::UnregisterMsg(SendType::MinusOfflineTime, this, &WorldMgr::MinusOfflineTime);
}

void WorldMgr::Update() {
  if (curWorld_) curWorld_->Update();
}

// Changes and saves the id only. Travel moves curWorld_ just before this call, and the two have to
// stay in step.
void WorldMgr::SetCurWorldID(int id) {
  m_curWorldID = id;
  LocalSave::SetInt(CUR_WORLD_ID, id);
}

// SecondIncome is a cached value, so each change to a grave that affects income has to lead here.
// Statistics reads it every frame for the best income.
void WorldMgr::RefreshIncome() { SecondIncome = curWorld_ ? curWorld_->RefreshIncome() : 0.0; }

int WorldMgr::GetUnlockHouseCount() const { return curWorld_ ? curWorld_->GetUnlockHouseCount() : 0; }
// -1 means there is no current world; callers have to test for it before using the result as a
// slot index.
int WorldMgr::GetLeastGraveIndex() const { return curWorld_ ? curWorld_->GetLeastGraveIndex() : -1; }
int WorldMgr::GetMostGraveIndex() const { return curWorld_ ? curWorld_->GetMostGraveIndex() : -1; }

// Without a world the price is the largest double, so comparing it with an ordinary balance never
// makes a purchase look affordable.
double WorldMgr::GetUnlockCostByIndex(int index) const {
  return curWorld_ ? curWorld_->GetUnlockCostByIndex(index) : std::numeric_limits<double>::max();
}

double WorldMgr::GetUpgradeCost(int index, int level) const {
  return curWorld_ ? curWorld_->GetUpgradeCost(index, level) : std::numeric_limits<double>::max();
}

void WorldMgr::UnlockGraveSuccess(MsgArgs args) {
  if (!curWorld_ || !HasArgs(args, 1, "UnlockGrave")) return;
  curWorld_->UnlockGraveSuccess(args[0].AsInt());
  // Runs after the slot is unlocked, so the new grave is included in the sum.
  RefreshIncome();
}

void WorldMgr::AddGraveWait(MsgArgs args) {
  if (!curWorld_ || !HasArgs(args, 2, "AddGraveWait")) return;
  IGraveGhost* ghost = args[1].As<IGraveGhost>();
  if (!ghost) {
    Log::Error("WorldMgr: AddGraveWait without a ghost (send it as IGraveGhost*); ignored");
    return;
  }
  // Only the pointer is handed over. The slot does not own the ghost, so the ghost has to stay
  // alive while it is queued.
  curWorld_->AddGraveWait(args[0].AsInt(), ghost);
}

// The values are not needed, because the income is recomputed for the whole world.
void WorldMgr::UpgradeSuccess(MsgArgs) { RefreshIncome(); }

void WorldMgr::AddOffsetCount(MsgArgs args) {
  if (!curWorld_ || !HasArgs(args, 2, "AddOffsetCount")) return;
  curWorld_->AddOffsetCount(args[0].AsInt(), args[1].AsInt());
}

void WorldMgr::MinusOfflineTime(MsgArgs args) {
  if (!curWorld_ || !HasArgs(args, 1, "MinusOfflineTime")) return;
  // Read as a 64-bit value: OfflineMgr sends the whole time away, not the part capped for the
  // reward.
  curWorld_->MinusOfflineTime(args[0].AsLong());
}

}  // namespace reaper

/*
 * Builds the worlds from the table, picks one as current and forwards calls and bus messages to it
 * through a pointer that worldDic owns. Init must come before the forwarding is useful: until
 * then, or with an empty table, queries give fallback values and the forwarding handlers do
 * nothing. Messages that can change the graves' earnings end in RefreshIncome, which keeps
 * SecondIncome in step.
 */
#include "game/model/WorldMgr.h"

#include <limits>
#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/model/IGraveGhost.h"

namespace reaper {

namespace {
// Whether a message carries at least `n` values; logs the shortfall.
bool HasArgs(MsgArgs args, std::size_t n, const char* message) {
  // Callers run this before indexing args, so a short message is dropped instead of read past its
  // end. They test curWorld_ first, so without a world nothing is logged.
  if (args.size() >= n) return true;
  Log::Error(std::string("WorldMgr: ") + message + " arrived with " + std::to_string(args.size()) + " values, needs " +
             std::to_string(n) + "; ignored");
  return false;
}
}  // namespace

void WorldMgr::Init() {
  m_curWorldID = LocalSave::GetInt(CUR_WORLD_ID, 1);
  worldDic.clear();
  // Clearing the map destroys the worlds this pointer may refer to, so it is reset at once and
  // chosen again below.
  curWorld_ = nullptr;
  WorldInfo* first = nullptr;
  for (const RefWorld& record : RefWorld::cacheMap) {
    auto world = std::make_unique<WorldInfo>(record);
    // Remembers the first world in table order, which may differ from the lowest key in worldDic.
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
  // Needs curWorld_ to be settled; the handlers are registered after it, once world and income are
  // ready.
  RefreshIncome();
  InitMsg();
}

void WorldMgr::InitMsg() {
  Send::RegisterMsg(SendType::UnlockGrave, this, &WorldMgr::UnlockGraveSuccess);
  Send::RegisterMsg(SendType::AddGraveWait, this, &WorldMgr::AddGraveWait);
  Send::RegisterMsg(SendType::UpgradeGrave, this, &WorldMgr::UpgradeSuccess);
  Send::RegisterMsg(SendType::AddOffsetCount, this, &WorldMgr::AddOffsetCount);
  Send::RegisterMsg(SendType::MinusOfflineTime, this, &WorldMgr::MinusOfflineTime);
}

// Mirrors InitMsg pair by pair; a message added there needs its counterpart here.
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

// Changes the id and its saved copy only; curWorld_ and SecondIncome stay with the world Init
// selected.
void WorldMgr::SetCurWorldID(int id) {
  m_curWorldID = id;
  LocalSave::SetInt(CUR_WORLD_ID, id);
}

// Replaces the whole sum instead of adding a difference, so repeated calls cannot make it drift.
void WorldMgr::RefreshIncome() { SecondIncome = curWorld_ ? curWorld_->RefreshIncome() : 0.0; }

int WorldMgr::GetUnlockHouseCount() const { return curWorld_ ? curWorld_->GetUnlockHouseCount() : 0; }
int WorldMgr::GetLeastGraveIndex() const { return curWorld_ ? curWorld_->GetLeastGraveIndex() : -1; }
int WorldMgr::GetMostGraveIndex() const { return curWorld_ ? curWorld_->GetMostGraveIndex() : -1; }

double WorldMgr::GetUnlockCostByIndex(int index) const {
  // Without a world the price is the largest finite double, so ordinary balances fail the
  // affordability test.
  return curWorld_ ? curWorld_->GetUnlockCostByIndex(index) : std::numeric_limits<double>::max();
}

double WorldMgr::GetUpgradeCost(int index, int level) const {
  return curWorld_ ? curWorld_->GetUpgradeCost(index, level) : std::numeric_limits<double>::max();
}

void WorldMgr::UnlockGraveSuccess(MsgArgs args) {
  if (!curWorld_ || !HasArgs(args, 1, "UnlockGrave")) return;
  curWorld_->UnlockGraveSuccess(args[0].AsInt());
  // Runs after the world has handled the unlock, so the new sum reflects the slot's changed state.
  RefreshIncome();
}

void WorldMgr::AddGraveWait(MsgArgs args) {
  if (!curWorld_ || !HasArgs(args, 2, "AddGraveWait")) return;
  IGraveGhost* ghost = args[1].As<IGraveGhost>();
  if (!ghost) {
    Log::Error("WorldMgr: AddGraveWait without a ghost (send it as IGraveGhost*); ignored");
    return;
  }
  curWorld_->AddGraveWait(args[0].AsInt(), ghost);
}

// Ignores the message's values, since the income is summed afresh whichever grave was upgraded.
void WorldMgr::UpgradeSuccess(MsgArgs) { RefreshIncome(); }

void WorldMgr::AddOffsetCount(MsgArgs args) {
  if (!curWorld_ || !HasArgs(args, 2, "AddOffsetCount")) return;
  curWorld_->AddOffsetCount(args[0].AsInt(), args[1].AsInt());
}

void WorldMgr::MinusOfflineTime(MsgArgs args) {
  if (!curWorld_ || !HasArgs(args, 1, "MinusOfflineTime")) return;
  // Read as a 64-bit value because OfflineMgr sends the full time away, not the part capped for
  // the reward: after 7200 s the houses get 7200, not 300.
  curWorld_->MinusOfflineTime(args[0].AsLong());
}

}  // namespace reaper

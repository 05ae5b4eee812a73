/*
 * Turns a ShowRate message into a call of the installed window opener when line and level match an
 * entry of floorLvDic.
 */
#include "game/core/RateMgr.h"

#include "engine/base/Log.h"
#include "game/core/RatePlugin.h"
#include "game/core/Send.h"

namespace reaper {

RateMgr::RateMgr() : floorLvDic{{1, 5}} {}

void RateMgr::InitMsg() { Send::RegisterMsg(SendType::ShowRate, this, &RateMgr::OnShowRate); }

void RateMgr::ClearMsg() { Send::UnregisterMsg(SendType::ShowRate, this, &RateMgr::OnShowRate); }

void RateMgr::OnShowRate(MsgArgs objs) {
  // Indexing a shorter span would be undefined behaviour; extra values are ignored.
  if (objs.size() < 2) {
    Log::Error("RateMgr: ShowRate needs [grave line, level]; got " + std::to_string(objs.size()) + " values");
    return;
  }
  ShowRateWindow(objs[0].AsInt(), objs[1].AsInt());
}

void RateMgr::ShowRateWindow(std::int32_t floorID, std::int32_t lv) {
  auto it = floorLvDic.find(floorID);
  if (it == floorLvDic.end() || it->second != lv) return;
  if (opener_)
    opener_();
  else
    Log::Warning("RateMgr: no rating window installed");
}

bool RateMgr::ShowRate() { return RatePlugin::ShowRate(); }

void RateMgr::SetWindowOpener(std::function<void()> opener) { opener_ = std::move(opener); }

}  // namespace reaper

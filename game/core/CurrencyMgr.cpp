/*
 * Keeps the gold balance a finite number: Init loads it from the save store, and SetGold changes,
 * saves and announces it.
 */
#include "game/core/CurrencyMgr.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"

namespace reaper {

void CurrencyMgr::Init() {
  const double stored = LocalSave::GetDouble(GOLD, "0");
  if (!std::isfinite(stored)) {
    Log::Error("CurrencyMgr: stored gold is not a finite number; starting from 0");
    m_gold = 0.0;
    return;
  }
  m_gold = stored;
}

void CurrencyMgr::SetGold(double value) {
  if (!std::isfinite(value)) {
    Log::Error("CurrencyMgr: refused to set gold to " + ToolMgr::FormatFixed(value, 0) + " (balance stays " +
               LocalSave::DoubleText(m_gold) + ")");
    return;
  }
  // Balance and save are both updated before GoldChange goes out, so a handler reading Gold() gets
  // the new value.
  m_gold = value;
  LocalSave::SetDouble(GOLD, value);
  Send::SendMsg(SendType::GoldChange, Send::Empty());
}

}  // namespace reaper

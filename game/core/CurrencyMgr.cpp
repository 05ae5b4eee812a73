#include "game/core/CurrencyMgr.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"

namespace reaper {

void CurrencyMgr::Init() {
  const double stored = LocalSave::GetDouble(GOLD, "0");
  // No purchase leaves the balance below 0 (the buyers compare first), so a
  // negative one, like a non-finite one, can only come from a damaged store.
  if (!std::isfinite(stored) || stored < 0.0) {
    Log::Warning(std::isfinite(stored)
                     ? "CurrencyMgr: stored gold " + LocalSave::DoubleText(stored) + " is negative; starting from 0"
                     : std::string("CurrencyMgr: stored gold is not a finite number; starting from 0"));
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

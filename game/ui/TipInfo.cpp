/*
 * Gives tips a default icon name and builds per-id save keys, so "gift" with id 3 becomes
 * "gift_3".
 */
#include "game/ui/TipInfo.h"

namespace reaper {

std::string TipInfo::GetIconStr(bool, int) const { return "tip!03"; }

std::string TipInfo::GetSaveKey(std::string_view key, int id) { return std::string(key) + "_" + std::to_string(id); }

}  // namespace reaper

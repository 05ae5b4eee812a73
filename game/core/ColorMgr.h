#pragma once

#include <string_view>

#include "game/core/Singleton.h"

namespace reaper {

// The UI colours as "#RRGGBBAA" texts (ToolMgr::HexToColor turns them into colours).
class ColorMgr : public Singleton<ColorMgr> {
 public:
  // A step star the grave has reached, and one it has not.
  static constexpr std::string_view STAR_ENABLE = "#D7FAFFFF";
  static constexpr std::string_view STAR_DISABLE = "#4D535EFF";
  // Button image and shadow, enabled and disabled.
  static constexpr std::string_view IMG_ENABLE = "#75ED31FF";
  static constexpr std::string_view SHA_ENABLE = "#40A108FF";
  static constexpr std::string_view IMG_DISABLE = "#B7B7B7FF";
  static constexpr std::string_view SHA_DISABLE = "#6F6F6FFF";
};

}  // namespace reaper

#pragma once

namespace reaper {

// The kinds of tip the HUD's gift column can show.
enum class TipType : int { Guide = 0, Gift = 1 };

}  // namespace reaper

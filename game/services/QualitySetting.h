#pragma once

#include <optional>
#include <string_view>

#include "engine/render/RenderScale.h"

namespace reaper {

// The settings window's "Quality" switch: auto (the world's resolution
// follows the frame time), high (always full) or low (always half of each
// side). Kept in the store as "WorldQuality" ("auto", "high", "low"; auto for
// a new player, and for a value it does not know) and handed to the
// renderers (RenderScale::Choose). The HUD and texts are never affected.
namespace QualitySetting {

inline constexpr const char* kKey = "WorldQuality";

// Reads the stored choice and applies it; a run's own choice (the command
// line's --quality) takes its place without being stored.
void Load();
void SetRunOverride(std::optional<WorldQuality> quality);
WorldQuality Current();
// Applies and stores.
void Set(WorldQuality quality);
// auto -> high -> low -> auto, the order a tap on the switch goes.
WorldQuality Next(WorldQuality quality);
// "auto", "high", "low"; nullopt for anything else.
std::optional<WorldQuality> Parse(std::string_view name);
const char* Name(WorldQuality quality);
// The switch's caption, a language key whose English text is the key itself.
const char* Caption(WorldQuality quality);

}  // namespace QualitySetting
}  // namespace reaper

/*
 * Translates the quality choice between its stored word, its enum value and its caption, and
 * passes it to RenderScale, which holds the value in force. Load picks the run's override first
 * and the saved word second; Set changes both RenderScale and the store.
 */
#include "game/services/QualitySetting.h"

#include <string>

#include "engine/base/Log.h"
#include "game/core/LocalSave.h"

namespace reaper::QualitySetting {
namespace {
// Empty means the stored choice counts. Set does not clear it, so a later Load in the same run
// applies the override again.
std::optional<WorldQuality> runOverride;
}  // namespace

void Load() {
  if (runOverride) {
    RenderScale::Choose(*runOverride);
    return;
  }
  const std::string stored = LocalSave::GetString(kKey, "auto");
  const std::optional<WorldQuality> quality = Parse(stored);
  if (!quality) Log::Warning("the stored quality \"" + stored + "\" is none of auto, high, low: auto it is");
  RenderScale::Choose(quality.value_or(WorldQuality::Auto));
}

// Only remembers the value: it takes effect at the next Load, so call this first.
void SetRunOverride(std::optional<WorldQuality> quality) { runOverride = quality; }

WorldQuality Current() { return RenderScale::Chosen(); }

void Set(WorldQuality quality) {
  RenderScale::Choose(quality);
  LocalSave::SetString(kKey, Name(quality));
}

WorldQuality Next(WorldQuality quality) {
  switch (quality) {
    case WorldQuality::Auto:
      return WorldQuality::High;
    case WorldQuality::High:
      return WorldQuality::Low;
    case WorldQuality::Low:
      break;
  }
  // Low leaves the switch and wraps round to auto here.
  return WorldQuality::Auto;
}

std::optional<WorldQuality> Parse(std::string_view name) {
  if (name == "auto") return WorldQuality::Auto;
  if (name == "high") return WorldQuality::High;
  if (name == "low") return WorldQuality::Low;
  return std::nullopt;
}

const char* Name(WorldQuality quality) {
  switch (quality) {
    case WorldQuality::High:
      return "high";
    case WorldQuality::Low:
      return "low";
    case WorldQuality::Auto:
      break;
  }
  return "auto";
}

const char* Caption(WorldQuality quality) {
  switch (quality) {
    case WorldQuality::High:
      return "High";
    case WorldQuality::Low:
      return "Low";
    case WorldQuality::Auto:
      break;
  }
  return "Auto";
}

}  // namespace reaper::QualitySetting

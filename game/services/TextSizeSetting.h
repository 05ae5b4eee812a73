#pragma once

namespace reaper {

// The settings window's "Text size": normal or large (1.25 times) for the
// HUD and the windows. Kept in the store as "TextSize", an int: 0 normal, 1
// large (normal for a new player, and for anything else, with a warning).
// Setting it stores it and sends TextSizeChanged; the layouts that honour it
// read Current() (or the key) when they are laid out.
namespace TextSizeSetting {

inline constexpr const char* kKey = "TextSize";
inline constexpr int kNormal = 0;
inline constexpr int kLarge = 1;
inline constexpr float kLargeScale = 1.25f;

// The stored size; anything but 0 or 1 reads as normal with a log line.
int Current();
// Stores it (a value outside 0..1 is refused with a log line) and sends TextSizeChanged.
void Set(int size);
// 1 or kLargeScale.
float Scale();
// The choice's captions, language keys whose English text is the key itself.
const char* Caption(int size);

}  // namespace TextSizeSetting
}  // namespace reaper

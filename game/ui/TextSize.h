#pragma once

#include <string_view>

namespace reaper {

class BaseWindow;

// The player's text size (the settings' "Text size": normal or large). At
// large size the texts of the HUD and the windows, with the panels, bars and
// buttons that hold them, lay out 1.25 times as large, each only as far as
// it stays inside the window's content (the screen's safe area), so a small
// phone keeps its layout. The size is read from the store wherever a window
// is laid out: when it opens, when the message TextSizeChanged is sent and
// when the screen's size or insets change.
namespace TextSize {

inline constexpr std::string_view kStoreKey = "TextSize";
inline constexpr int kNormal = 0;
inline constexpr int kLarge = 1;
inline constexpr float kLargeScale = 1.25f;

// The scale the stored size asks for: kLargeScale for kLarge, 1 for kNormal;
// any other value counts as normal, with one log line.
float Wanted();
// Lays out the window's text holders at `scale` (see above): each is scaled
// about its pivot by at most `scale`, as far as its box stays inside the
// window's content; 1 puts every one back.
void Apply(BaseWindow& window, float scale);
// Wanted() applied to every open window.
void ApplyToOpenWindows();
// Re-applies when the screen's size or safe area changed since the last
// call; run before each layout.
void FollowScreen();

}  // namespace TextSize
}  // namespace reaper

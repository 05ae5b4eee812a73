#pragma once

namespace reaper {

class Engine;

// Answers the questions a page hosting the game may ask (see
// SetPageQueryHandler); natively nothing asks. The questions:
//   "tap PART PART..."  ->  "X Y", the screen point (pixels, bottom-left
//   origin) where a person would tap the target the parts name (as
//   TapTargets::Find reads them), or "" when it is not on screen.
//   "pref KEY"  ->  the value the store holds for KEY now (before any save),
//   or "" when it has none.
//   "clock"  ->  seconds of game time since the start (scaled, as the
//   boosts and timers count it).
//   "safe-area"  ->  "LEFT TOP RIGHT BOTTOM", the screen's safe-area insets
//   in pixels as the engine holds them (Screen::SafeArea).
void AnswerPageQueries(Engine& engine);

}  // namespace reaper

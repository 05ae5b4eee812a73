/*
 * Numbers the coarse states of the game and the states of a battle.
 */
#pragma once

namespace reaper {

enum class GameState : int { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };
// Must stay one above the highest GameState value, because SwitchState closes groups 0 to 4 with
// it.
inline constexpr int kGameStateCount = 5;

enum class BattleState : int { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };

}  // namespace reaper

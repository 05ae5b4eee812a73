#pragma once

namespace reaper {

// Shapes of a tween's progress. Every curve maps 0 to 0 and 1 to 1; the Back
// curves overshoot (In dips below 0 first, Out passes 1 before settling).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InSine,
  OutSine,
  InOutSine,
};

namespace Easing {
// Out-quad: fast start, gentle stop; what every tween uses unless told otherwise.
inline constexpr Ease kDefault = Ease::OutQuad;

// The eased value of `t`; t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);
// The name as written in data files ("OutBack"), and back; unknown names give false.
const char* Name(Ease ease);
bool Parse(const char* name, Ease& out);
}  // namespace Easing

}  // namespace reaper

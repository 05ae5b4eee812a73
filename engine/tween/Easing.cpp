/*
 * Turns linear progress into eased progress with one closed formula per curve, and maps curve
 * names to values and back through a single table. A new curve needs both a case in Evaluate and a
 * row in kNames: without the row, Name gives "?" and Parse refuses it.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <cstring>

#include "engine/base/Mathf.h"

namespace reaper::Easing {
namespace {
// Overshoot of the Back curves: about 10% past the end, the usual choice.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

struct Named {
  Ease ease;
  const char* name;
};
constexpr Named kNames[] = {
    {Ease::Linear, "Linear"},         {Ease::InQuad, "InQuad"},   {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InBack, "InBack"},   {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InSine, "InSine"},   {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
};
}  // namespace

float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InBack:
      // At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088: the dip below 0. OutBack
      // mirrors it and gives about 1.088 there.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack: {
      // Each half is a Back curve squeezed into half the time and half the height; both give 0.5
      // at t = 0.5, so they meet without a jump.
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
      }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case Ease::InSine:
      return 1.0f - std::cos(t * Mathf::kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * Mathf::kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * Mathf::kPi));
  }
  // Reached only by a value outside the enum, which then moves linearly.
  return t;
}

const char* Name(Ease ease) {
  for (const Named& n : kNames)
    if (n.ease == ease) return n.name;
  return "?";
}

// Case matters, and out keeps its value when the name is null or unknown.
bool Parse(const char* name, Ease& out) {
  if (!name) return false;
  for (const Named& n : kNames) {
    if (std::strcmp(n.name, name) == 0) {
      out = n.ease;
      return true;
    }
  }
  return false;
}

}  // namespace reaper::Easing

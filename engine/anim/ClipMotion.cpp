/*
 * Maps motion names to kinds and computes each kind's pose as a local offset from the clip phase.
 * Nothing is remembered between calls, so equal inputs give equal offsets, which lets
 * Animator::ApplyMotion skip a pose that holds.
 */
#include "engine/anim/ClipMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"

namespace reaper::ClipMotion {
namespace {
// Starts fast and slows to a stop: 0.5 gives 0.75. Without the clamp the parabola would fall again
// past 1, back to 0 at t = 2.
float EaseOut(float t) {
  t = Mathf::Clamp01(t);
  return 1.0f - (1.0f - t) * (1.0f - t);
}
constexpr float kTwoPi = 2.0f * Mathf::kPi;
}  // namespace

bool FromName(std::string_view name, Kind& kind) {
  struct Entry {
    std::string_view name;
    Kind kind;
  };
  static constexpr Entry kTable[] = {{"", Kind::None},      {"none", Kind::None},           {"idle", Kind::Idle},
                                     {"walk", Kind::Walk},  {"attack", Kind::Attack},       {"death", Kind::Death},
                                     {"door", Kind::Door},  {"doorClose", Kind::DoorClose}, {"hover", Kind::Hover},
                                     {"scare", Kind::Scare}};
  for (const Entry& e : kTable)
    if (e.name == name) {
      kind = e.kind;
      return true;
    }
  return false;
}

Offset Evaluate(Kind kind, float phase, float amount) {
  Offset o;
  const float p = std::clamp(phase, 0.0f, 1.0f);
  switch (kind) {
    case Kind::None:
      break;
    case Kind::Idle:
      o.position.y = 0.03f * amount * std::sin(kTwoPi * p);
      break;
    case Kind::Walk: {
      // The hop runs at twice the sway's rate: sin 2a = 2 sin a cos a, so
      // one sine and cosine serve both.
      const float s = std::sin(kTwoPi * p);
      const float c = std::cos(kTwoPi * p);
      o.position.y = 0.12f * amount * std::abs(2.0f * s * c);
      o.rotation = Quat::Euler(0, 0, 4.0f * amount * s);
      break;
    }
    case Kind::Attack:
      // Half a sine wave: at amount 1 the angle is 0 at phase 0, 60 at 0.5 and 0 again at 1.
      o.rotation = Quat::Euler(60.0f * amount * std::sin(Mathf::kPi * p), 0, 0);
      break;
    case Kind::Death:
      // Phase 0.175 is halfway through the fall and gives 67.5 degrees; from 0.35 on, EaseOut's
      // clamp holds 90.
      o.rotation = Quat::Euler(0, 0, 90.0f * amount * EaseOut(p / 0.35f));
      break;
    case Kind::Door:
      o.rotation = Quat::Euler(0, 90.0f * amount * EaseOut(p), 0);
      break;
    case Kind::DoorClose:
      // Starts at the angle where Door ends, so closing after opening does not jump if the amounts
      // match.
      o.rotation = Quat::Euler(0, 90.0f * amount * (1.0f - EaseOut(p)), 0);
      break;
    case Kind::Hover:
      o.position.y = 0.2f * amount * std::sin(kTwoPi * p);
      break;
    case Kind::Scare:
      // Three whole sine periods, so the angle is back at 0 when the clip ends or loops.
      o.rotation = Quat::Euler(0, 15.0f * amount * std::sin(kTwoPi * 3.0f * p), 0);
      break;
  }
  return o;
}

}  // namespace reaper::ClipMotion

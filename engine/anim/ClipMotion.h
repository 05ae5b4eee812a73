#pragma once

#include <string_view>

#include "engine/base/Quat.h"
#include "engine/base/Vec3.h"

namespace reaper {

// Procedural stand-ins for authored animation, so that states can be seen:
// each gives a local offset (position and rotation) for a point in the clip.
//   idle       slow breathing bob, 0.03 units
//   walk       two steps per clip: hop of 0.12 units and a 4 degree sway
//   attack     leans forward 60 degrees and back within the clip
//   death      falls over sideways (90 degrees about Z) in the first 35%
//              of the clip and stays down
//   door       swings open 90 degrees about Y over the clip and stays open
//   doorClose  swings from 90 degrees back to closed
//   hover      floats up and down by 0.2 units
//   scare      shakes 15 degrees about Y, three times per clip
// `amount` scales distances and angles.
namespace ClipMotion {
enum class Kind { None, Idle, Walk, Attack, Death, Door, DoorClose, Hover, Scare };

struct Offset {
  Vec3 position;
  Quat rotation;
};

// False for an unknown name (`kind` is left alone).
bool FromName(std::string_view name, Kind& kind);
// phase: 0..1 through the current pass of the clip.
Offset Evaluate(Kind kind, float phase, float amount);
}  // namespace ClipMotion

}  // namespace reaper

#pragma once

#include "engine/scene/Component.h"

namespace reaper {

// Clips everything drawn below its object to its rectangle: a graphic, or the
// part of one, outside it is neither drawn nor tapped (a scrolling list shows
// only what is inside its window). Masks inside masks clip to the overlap.
// Screen canvases only; a rectangle turned at an angle clips to its bounds.
//
// Template keys: none.
class RectMask final : public Component {
  REAPER_COMPONENT(RectMask)
};

}  // namespace reaper

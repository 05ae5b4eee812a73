#pragma once

#include <string_view>

namespace reaper::JsonNesting {

// Whether arrays and objects in the JSON `text` nest deeper than `maxDepth`
// (a flat object is depth 1). Only brackets outside strings count; the text
// need not be valid JSON. The JSON library parses deep text, but printing,
// comparing or converting it recurses once per level, so a damaged or
// hostile file nested a hundred thousand levels deep would overflow the
// stack: every JSON read from outside the game's assets is checked with
// this first.
bool Exceeds(std::string_view text, int maxDepth);

}  // namespace reaper::JsonNesting

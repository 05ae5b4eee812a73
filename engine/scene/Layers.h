#pragma once

#include <string>
#include <string_view>

namespace reaper {

// Named layers 0..31 for ray-cast masks and cameras. "Default" is 0 and "UI"
// is 5; other names get the next free number from 8 up when first asked for.
namespace Layers {
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
constexpr unsigned Mask(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
}  // namespace Layers

}  // namespace reaper

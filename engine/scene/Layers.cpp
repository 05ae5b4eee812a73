/*
 * Keeps one process-wide table of 32 layer names, where a layer's number is its index. Lookups by
 * name may fill a free slot, so numbers depend on the order in which new names are first asked
 * for.
 */
#include "engine/scene/Layers.h"

#include <array>

#include "engine/base/Log.h"

namespace reaper::Layers {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int NameToLayer(std::string_view name) {
  // The unnamed slots hold "", so an empty name would land on one of them.
  if (name.empty()) {
    Log::Error("an empty layer name; using Default");
    return 0;
  }
  auto& names = Names();
  for (int i = 0; i < 32; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  // Slots 3, 6 and 7 are unnamed too but are never handed out. That leaves 24 for new names; a
  // 25th gets 0.
  for (int i = 8; i < 32; ++i) {
    if (names[static_cast<std::size_t>(i)].empty()) {
      names[static_cast<std::size_t>(i)] = std::string(name);
      return i;
    }
  }
  Log::Error("no free layer left for \"" + std::string(name) + "\"; using Default");
  return 0;
}

std::string LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

}  // namespace reaper::Layers

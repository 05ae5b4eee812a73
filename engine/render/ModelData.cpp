/*
 * Looks nodes up by exact name, scanning them in file order.
 */
#include "engine/render/ModelData.h"

namespace reaper {

int ModelData::FindNode(const std::string& name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace reaper

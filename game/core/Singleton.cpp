#include "game/core/Singleton.h"

#include <vector>

namespace reaper::SingletonRegistry {
namespace {
std::vector<std::function<void()>>& Destroyers() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void Add(std::function<void()> destroy) { Destroyers().push_back(std::move(destroy)); }

void DestroyAllForTests() {
  auto& list = Destroyers();
  // A destructor may touch another singleton and make it anew; keep going
  // until nothing is left.
  while (!list.empty()) {
    auto destroy = std::move(list.back());
    list.pop_back();
    destroy();
  }
}

}  // namespace reaper::SingletonRegistry

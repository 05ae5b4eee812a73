#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/Component.h"

namespace reaper {

// Maps component type names (as written in templates) to factories. Types are
// registered explicitly at start-up: static initialisers in static libraries
// would be dropped by the linker.
namespace ComponentRegistry {
using Factory = std::unique_ptr<Component> (*)();

void Register(std::string_view typeName, Factory factory);
// A new component of that type, or nullptr for an unknown name.
std::unique_ptr<Component> Create(std::string_view typeName);
bool Has(std::string_view typeName);

template <class T>
void Register() {
  Register(T::StaticTypeName(), []() -> std::unique_ptr<Component> { return MakeComponent<T>(); });
}
}  // namespace ComponentRegistry

}  // namespace reaper

#pragma once

#include <filesystem>
#include <string>

namespace reaper {

class Scene;

// The scene tree as JSON, for testers without a screen: every object with
// its name, slash path from its root, own and effective active flags, world
// position, its components' type names, and the string of each text it
// carries; children nested under "children".
std::string DumpSceneJson(const Scene& scene);

// Writes DumpSceneJson to `file`; false (with `error` set) when it cannot.
bool WriteSceneDump(const Scene& scene, const std::filesystem::path& file, std::string& error);

}  // namespace reaper

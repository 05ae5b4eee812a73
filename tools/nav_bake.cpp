// Bakes the navigation mesh of every world template (assets/Prefab/World/*.json)
// into ASSETS/Nav/<world>.navmesh, with the same Recast steps and settings
// the game would bake it with at load, and says what it wrote.
//
//   nav_bake ASSETS_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/run/Engine.h"
#include "engine/scene/Resources.h"
#include "game/GameBoot.h"
#include "game/view/WorldNav.h"

// Returns 2 for wrong usage, 1 when no world is found or at least one fails, and 0 only when each
// was written.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using namespace reaper;
  if (argc != 2) {
    std::fprintf(stderr, "usage: nav_bake ASSETS_DIR\n");
    return 2;
  }
  const fs::path assets = argv[1];
  std::error_code ec;
  std::vector<std::string> worlds;
  // With ec, a missing folder gives an empty loop instead of an exception, and the check below
  // reports it.
  for (const auto& entry : fs::directory_iterator(assets / "Prefab/World", ec))
    if (entry.path().extension() == ".json") worlds.push_back(entry.path().stem().string());
  if (ec || worlds.empty()) {
    std::fprintf(stderr, "nav_bake: no world templates in %s\n", (assets / "Prefab/World").string().c_str());
    return 1;
  }
  // Directory order is unspecified; sorting keeps the bake and its messages in the same order on
  // each run.
  std::sort(worlds.begin(), worlds.end());
  Resources::SetRoot(assets);
  RegisterAllComponents();
  fs::create_directories(assets / "Nav", ec);
  int failures = 0;
  for (const std::string& world : worlds) {
    Engine engine;
    std::vector<unsigned char> file;
    std::string why;
    const fs::path out = assets / WorldNav::BakedPath(world);
    // Baking comes before the output is opened, because opening truncates: a failed bake leaves an
    // earlier file as it was.
    if (!WorldNav::BakeTemplate(engine.GetScene(), world, file, why)) {
      std::fprintf(stderr, "nav_bake: %s: %s\n", world.c_str(), why.c_str());
      ++failures;
      continue;
    }
    std::ofstream stream(out, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Flushing pushes buffered bytes out, so a full disk shows up here; a failed open or write
    // also leaves the stream failed and is caught by this one check.
    if (!stream.flush()) {
      std::fprintf(stderr, "nav_bake: cannot write %s\n", out.string().c_str());
      ++failures;
      continue;
    }
    std::printf("nav_bake: %s: %zu bytes\n", out.string().c_str(), file.size());
  }
  return failures == 0 ? 0 : 1;
}

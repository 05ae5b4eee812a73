/*
 * Reads the renderer's picture back into a bitmap and writes it as a PNG, and picks time-stamped
 * names for such files.
 */
#include "engine/platform/Screenshot.h"

#include <ctime>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"

namespace reaper::Screenshot {

bool Save(const Renderer* renderer, const std::filesystem::path& file) {
  Bitmap frame;
  // A missing renderer is reported the same way as a missing frame.
  if (!renderer || !renderer->ReadPixels(frame.pixels, frame.width, frame.height)) {
    Log::Warning("no screenshot written to " + file.string() + ": no frame has been drawn yet");
    return false;
  }
  std::string error;
  if (!frame.WritePng(file, error)) {
    Log::Error("screenshot failed: " + error);
    return false;
  }
  Log::Info("screenshot written to " + file.string());
  return true;
}

std::filesystem::path NextPath(const std::filesystem::path& dir) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string("reaper-row-") + stamp;
  std::filesystem::path file = dir / (base + ".png");
  // With the error code, exists does not throw; a failed check counts as "not there" and ends the
  // search. The name is only chosen here, no file is created.
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
    file = dir / (base + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace reaper::Screenshot

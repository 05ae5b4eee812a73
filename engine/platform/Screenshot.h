#pragma once

#include <filesystem>

namespace reaper {

class Renderer;

namespace Screenshot {
// Writes the renderer's last frame as a PNG; false with a log line saying
// why when there is no frame yet or the file cannot be written.
bool Save(const Renderer* renderer, const std::filesystem::path& file);
// A new file name in `dir` for the F12 key: "reaper-row-YYYYMMDD-HHMMSS.png",
// with "-2", "-3"... when that name is taken.
std::filesystem::path NextPath(const std::filesystem::path& dir);
}  // namespace Screenshot

}  // namespace reaper

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

namespace reaper {

// A plain line chart drawn straight into a bitmap and written as PNG, so a
// report needs neither a GPU nor anything outside the engine: white ground,
// axes, five ticks on each with their values, the line in red. Labels use
// a built-in 5 x 7 pixel font of capitals, digits and ". - + / :".
class LineChart {
 public:
  struct Point {
    double x = 0.0;
    double y = 0.0;
  };
  int width = 900;
  int height = 500;
  std::string title;
  std::string xLabel;
  // A logarithmic y axis with a tick at each power of ten (values of 0 or
  // less sit on the x axis): an idle game's income grows by orders of magnitude.
  bool logScale = false;

  Bitmap Draw(const std::vector<Point>& points) const;
  bool Write(const std::vector<Point>& points, const std::filesystem::path& file, std::string& error) const;

  // Short tick text: 1250 -> "1.25K", 3e9 -> "3B".
  static std::string Short(double value);
};

}  // namespace reaper

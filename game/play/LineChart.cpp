/*
 * Renders a line chart in software, pixel by pixel. Draw first scans the points for their ranges,
 * then builds two mappings from data to pixels, and everything after that goes through those
 * mappings: grid and tick labels, axes, titles, and the data line last so that it lies on top.
 * Lines and text both end in one clipped pixel write, so callers may run over the edge. Write
 * passes the finished bitmap on to be saved as PNG.
 */
#include "game/play/LineChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace reaper {
namespace {

// Rows top to bottom, five columns each, '#' set.
struct Glyph {
  char c;
  const char* rows[7];
};

// Only capitals, digits and a few signs are present, and Text searches the table linearly. A new
// glyph needs seven rows of five characters, since Text indexes them without checking.
constexpr Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
};

// Holds a reference, so the bitmap has to outlive the canvas.
struct Canvas {
  Bitmap& b;
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
    // Clipping here is what lets thick lines and long labels cross the border without writing
    // outside the pixel buffer.
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return;
    // Rows are stored one after another with four bytes per pixel, so the offset is (y * width +
    // x) * 4.
    std::uint8_t* p =
        b.pixels.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)) * 4;
    p[0] = r;
    p[1] = g;
    p[2] = bl;
    p[3] = 255;
  }
  void Line(double x0, double y0, double x1, double y1, std::uint8_t r, std::uint8_t g, std::uint8_t bl, int thick) {
    // One step more than the longer axis distance keeps neighbouring samples within a pixel, so
    // the line has no gaps. From (0,0) to (10,4) there are 11 steps. A line of zero length still
    // gets one step, which avoids dividing by zero below.
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
      const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
      // Thickness grows right and down from the computed point, not evenly around it.
      for (int dx = 0; dx < thick; ++dx)
        for (int dy = 0; dy < thick; ++dy) Set(x + dx, y + dy, r, g, bl);
    }
  }
  // Text in 2x pixels, its top-left corner at (x, y).
  void Text(const std::string& text, int x, int y) {
    for (char ch : text) {
      // The cast matters because toupper is undefined for negative char values. Upper-casing lets
      // a label such as "2e+15" find its E.
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      for (const Glyph& g : kGlyphs) {
        if (g.c != c) continue;
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (g.rows[row][col] == '#')
              for (int d = 0; d < 4; ++d) Set(x + col * 2 + d % 2, y + row * 2 + d / 2, 30, 30, 30);
      }
      // Five columns at double size plus a gap of two pixels. Characters without a glyph, such as
      // a space, still advance and leave a blank.
      x += 12;
    }
  }
};

// Must use the same advance per character as Text, or centred and right-aligned labels shift.
int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * 12; }

}  // namespace

std::string LineChart::Short(double value) {
  static const char* const kUnits[] = {"", "K", "M", "B", "T"};
  int unit = 0;
  double v = value;
  // Stops at the last unit even if the value is still large: 2e15 leaves 2000 with "T", which the
  // check below turns into "2e+15".
  while (std::abs(v) >= 1000.0 && unit < 4) {
    v /= 1000.0;
    ++unit;
  }
  char buf[32];
  if (std::abs(v) >= 1000.0)  // past the last unit: plain scientific form
    std::snprintf(buf, sizeof buf, "%.3g", value);
  else
    std::snprintf(buf, sizeof buf, "%.3g%s", v, kUnits[unit]);
  return buf;
}

Bitmap LineChart::Draw(const std::vector<Point>& points) const {
  Bitmap b = Bitmap::Solid(width, height, Color{1.0f, 1.0f, 1.0f, 1.0f});
  Canvas c{b};
  // The margins hold the labels: y values to the left, x values and the axis title below, the
  // chart title above.
  const int left = 90, right = width - 30, top = 50, bottom = height - 60;
  // Both maxima start at zero, so the x axis and a linear y axis begin at 0. A minPositive of 0
  // means no positive value was found.
  double maxX = 0.0, maxY = 0.0, minPositive = 0.0;
  for (const Point& p : points) {
    if (std::isfinite(p.x)) maxX = std::max(maxX, p.x);
    if (std::isfinite(p.y)) maxY = std::max(maxY, p.y);
    if (std::isfinite(p.y) && p.y > 0.0 && (minPositive == 0.0 || p.y < minPositive)) minPositive = p.y;
  }
  // Empty or all-zero data would otherwise divide by zero in the mappings or take the logarithm of
  // zero.
  if (maxX <= 0.0) maxX = 1.0;
  if (maxY <= 0.0) maxY = 1.0;
  // Log axis: from the decade of the smallest positive value to the one above the largest.
  const double lo = logScale && minPositive > 0.0 ? std::floor(std::log10(minPositive)) : 0.0;
  // Values from 3 to 4500 give lo 0 and hi 4, an axis from 1 to 10000. If every value is 100, both
  // ends would be 2, so hi is raised to 3 to keep the span nonzero.
  const double hi = logScale ? std::max(lo + 1.0, std::ceil(std::log10(maxY))) : 0.0;
  auto px = [&](double x) { return left + (right - left) * x / maxX; };
  // Pixel rows count downwards, so larger values are subtracted from the bottom. With lo 0 and hi
  // 4, a value of 100 has t = 2 / 4 and lands halfway up.
  auto py = [&](double y) {
    if (!logScale) return bottom - (bottom - top) * y / maxY;
    // Written as a negation so that NaN takes this branch too, along with zero and negative
    // values.
    if (!(y > 0.0)) return static_cast<double>(bottom);
    const double t = std::clamp((std::log10(y) - lo) / (hi - lo), 0.0, 1.0);
    return bottom - (bottom - top) * t;
  };
  for (int i = 0; i <= 4; ++i) {
    const double fx = maxX * i / 4.0;
    c.Line(px(fx), top, px(fx), bottom, 225, 225, 225, 1);
    const std::string xs = Short(fx);
    c.Text(xs, static_cast<int>(px(fx)) - TextWidth(xs) / 2, bottom + 8);
  }
  const int decades = static_cast<int>(hi - lo);
  const int yTicks = logScale ? decades : 4;
  // The lower bound of 1 matters because this is the loop's increment, and a step of zero would
  // never end.
  const int every = logScale ? std::max(1, decades / 8) : 1;  // at most about eight labels
  for (int i = 0; i <= yTicks; i += every) {
    const double fy = logScale ? std::pow(10.0, lo + i) : maxY * i / 4.0;
    c.Line(left, py(fy), right, py(fy), 225, 225, 225, 1);
    const std::string ys = Short(fy);
    // Right-aligned to end 8 pixels before the axis. Glyphs are 14 pixels high, so moving up by 7
    // centres the label on its grid line.
    c.Text(ys, left - 8 - TextWidth(ys), static_cast<int>(py(fy)) - 7);
  }
  c.Line(left, bottom, right, bottom, 30, 30, 30, 2);
  c.Line(left, top, left, bottom, 30, 30, 30, 2);
  c.Text(title, (width - TextWidth(title)) / 2, 15);
  c.Text(xLabel, (width - TextWidth(xLabel)) / 2, height - 25);
  // Starts at the second point, so an empty list or a single point draws no line. Points are
  // joined in the order given, without sorting.
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point& a = points[i - 1];
    const Point& z = points[i];
    // A non-finite y drops both segments touching it and leaves a gap.
    if (!std::isfinite(a.y) || !std::isfinite(z.y)) continue;
    c.Line(px(a.x), py(a.y), px(z.x), py(z.y), 200, 30, 30, 2);
  }
  return b;
}

bool LineChart::Write(const std::vector<Point>& points, const std::filesystem::path& file, std::string& error) const {
  return Draw(points).WritePng(file, error);
}

}  // namespace reaper

/*
 * Computes the cut lines and matching texture coordinates of a nine-piece image, shrinking borders
 * that don't fit.
 */
#include "engine/ui/NineSlice.h"

#include <algorithm>

namespace reaper {

NineSlice NineSlice::Layout(float x0, float y0, float x1, float y1, const std::array<float, 4>& b, float spriteWidth,
                            float spriteHeight, float pixelsPerUnit) {
  const float bw = std::max(spriteWidth, 1.0f);
  const float bh = std::max(spriteHeight, 1.0f);
  const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  const std::array<float, 4> u = {b[0] / ppu, b[1] / ppu, b[2] / ppu, b[3] / ppu};  // in rectangle units
  // Borders of 20 + 20 units in a width of 30 give 0.75, so each becomes 15 and they meet. The
  // small floor avoids dividing by zero without borders.
  const float sx = std::min(1.0f, (x1 - x0) / std::max(u[0] + u[2], 1e-3f));
  const float sy = std::min(1.0f, (y1 - y0) / std::max(u[1] + u[3], 1e-3f));
  NineSlice s;
  s.xs = {x0, x0 + u[0] * sx, x1 - u[2] * sx, x1};
  s.ys = {y0, y0 + u[1] * sy, y1 - u[3] * sy, y1};
  // Texture cuts use the unshrunk borders, so a squeezed corner still shows its whole artwork.
  s.us = {0.0f, b[0] / bw, 1.0f - b[2] / bw, 1.0f};
  s.vs = {1.0f, 1.0f - b[1] / bh, b[3] / bh, 0.0f};
  return s;
}

}  // namespace reaper

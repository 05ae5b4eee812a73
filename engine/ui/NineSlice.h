#pragma once

#include <array>

namespace reaper {

// How a sliced image cuts its rectangle into nine pieces: the four corners
// keep the sprite's border size (at one sprite pixel per canvas unit
// unless told otherwise), the edges
// stretch along their side and the centre both ways. When the rectangle is
// smaller than the two borders of a side together, both borders of that side
// shrink by the same share so they still meet.
//
// xs / ys are the cut lines in the rectangle (left to right, bottom to top);
// us / vs the texture coordinates at those lines (v runs down the sprite, so
// vs[0] is 1, the sprite's bottom row).
struct NineSlice {
  std::array<float, 4> xs{};
  std::array<float, 4> ys{};
  std::array<float, 4> us{};
  std::array<float, 4> vs{};

  // border: left, bottom, right, top in sprite pixels; sprite: its size in
  // pixels (a side under one counts as one); pixelsPerUnit: sprite pixels
  // per rectangle unit (a sprite drawn at 2x keeps its corners as large).
  static NineSlice Layout(float x0, float y0, float x1, float y1, const std::array<float, 4>& border, float spriteWidth,
                          float spriteHeight, float pixelsPerUnit = 1.0f);
  // Whether piece (col, row) covers anything (a zero border leaves an empty row or column).
  bool HasPiece(int col, int row) const { return xs[col + 1] > xs[col] && ys[row + 1] > ys[row]; }
};

}  // namespace reaper

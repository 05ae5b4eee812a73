#pragma once

#include <vector>

namespace reaper {

// A volume cleared from the walkable ground before erosion: an upright
// cylinder (position = centre of its base) or a convex polygon of world
// points between two heights.
struct NavCarve {
  bool cylinder = false;
  float position[3] = {0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
  std::vector<float> polygon;  // x, y, z per corner
  float bottom = 0.0f;
  float top = 0.0f;  // the cylinder's height; the polygon's upper bound
};

// What the voxel pipeline is given: the ground's triangles, the grid laid
// over them (in cells, already checked and coarsened) and the carved volumes.
// Made once by NavMesh::Build; each platform's Recast runs the same steps on it.
struct NavBuildInput {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<NavCarve> carves;
  float bmin[3] = {0.0f, 0.0f, 0.0f};
  float bmax[3] = {0.0f, 0.0f, 0.0f};
  float cs = 0.0f;
  float ch = 0.0f;
  int width = 0;
  int height = 0;
  int walkableHeight = 0;
  int walkableClimb = 0;
  int walkableRadius = 0;
  int minRegion = 0;
  int mergeRegion = 0;
  int surfaceCount = 0;   // for the summary
  int obstacleCount = 0;  // live obstacles, carved or not
};

}  // namespace reaper

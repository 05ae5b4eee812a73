#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Vec3.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/ShaderProgram.h"

namespace reaper {

// One corner of a textured, tinted triangle, already in world (or canvas) space.
struct BatchVertex {
  float x, y, z;
  float u, v;
  std::uint8_t r, g, b, a;
};

// Collects textured, tinted triangles that share a texture and one
// view-projection and draws them in as few calls as possible: sprites,
// particles, UI images and text. Its buffers are kept between frames.
class QuadBatch {
 public:
  static constexpr std::size_t kMaxVertices = 6 * 4096;  // per draw call

  QuadBatch() = default;
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;
  ~QuadBatch();

  bool Init(std::string& error);
  // Starts a run of triangles drawn with this projection (flushes the last run).
  void Begin(const Mat4& viewProjection);
  // Flushes when the texture changes.
  void SetTexture(GLuint texture);
  // Corners counter-clockwise on screen: bottom-left, bottom-right, top-right,
  // top-left; uv of the bottom-left and top-right corners (v down, as stored).
  void AddQuad(Vec3 bl, Vec3 br, Vec3 tr, Vec3 tl, float u0, float v0, float u1, float v1, Color color);
  void AddVertex(Vec3 p, float u, float v, Color color);
  // Draws what was collected; the GL blend and depth state is the caller's.
  void Flush();

  int DrawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

 private:
  ShaderProgram shader_;
  GLint uViewProjection_ = -1;
  GLint uTexture_ = -1;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint texture_ = 0;
  Mat4 viewProjection_;
  std::vector<BatchVertex> vertices_;
  int drawCalls_ = 0;
};

}  // namespace reaper

/*
 * Gathers coloured, textured triangles on the CPU and draws them with one GL call per run. A run
 * ends when the projection or texture changes, when the vertex list is full, or when the caller
 * flushes. Init must succeed before anything is drawn, and the last run needs a Flush of its own,
 * as nothing else sends it.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cstddef>

namespace reaper {
namespace {
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Nearly invisible pixels are discarded, so they touch neither the colour nor the depth buffer.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
  if (fragColor.a <= 0.002) discard;
}
)";

// Clamps first, as converting an out-of-range float to a byte is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// The names stay 0 until Init creates them, so a batch that was never set up makes no GL calls
// here. Otherwise the GL context must still be current.
QuadBatch::~QuadBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool QuadBatch::Init(std::string& error) {
  if (!shader_.Build(kVertex, kFragment, error)) return false;
  uViewProjection_ = shader_.Uniform("uViewProjection");
  uTexture_ = shader_.Uniform("uTexture");
  vertices_.reserve(kMaxVertices);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxVertices * sizeof(BatchVertex)), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                        reinterpret_cast<const void*>(offsetof(BatchVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                        reinterpret_cast<const void*>(offsetof(BatchVertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps the bytes 0..255 back to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                        reinterpret_cast<const void*>(offsetof(BatchVertex, r)));
  glBindVertexArray(0);
  return true;
}

void QuadBatch::Begin(const Mat4& viewProjection) {
  // The collected triangles belong to the old projection, so they are drawn before it is replaced.
  Flush();
  viewProjection_ = viewProjection;
}

void QuadBatch::SetTexture(GLuint texture) {
  if (texture == texture_) return;
  // Must come before the new texture is stored, because Flush binds texture_.
  Flush();
  texture_ = texture;
}

void QuadBatch::AddVertex(Vec3 p, float u, float v, Color c) {
  // Flushes only between triangles, so that no triangle is split over two draws. This relies on
  // callers adding vertices in threes.
  if (vertices_.size() >= kMaxVertices && vertices_.size() % 3 == 0) Flush();
  vertices_.push_back({p.x, p.y, p.z, u, v, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)});
}

// Makes two triangles, bl-br-tr and bl-tr-tl, with the same winding. A full batch of 24576
// vertices holds 4096 quads; the next quad flushes first, so its six vertices stay together.
void QuadBatch::AddQuad(Vec3 bl, Vec3 br, Vec3 tr, Vec3 tl, float u0, float v0, float u1, float v1, Color color) {
  // uv: (u0, v0) at the bottom-left corner, (u1, v1) at the top-right.
  if (vertices_.size() + 6 > kMaxVertices) Flush();
  AddVertex(bl, u0, v0, color);
  AddVertex(br, u1, v0, color);
  AddVertex(tr, u1, v1, color);
  AddVertex(bl, u0, v0, color);
  AddVertex(tr, u1, v1, color);
  AddVertex(tl, u0, v1, color);
}

void QuadBatch::Flush() {
  if (vertices_.empty()) return;
  // Other passes may have bound their own program since Begin.
  shader_.Use();
  // Uniforms go to the program in use, so this has to follow Use.
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, viewProjection_.Data());
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A fresh store of just this batch's size, so the driver need not wait
  // for the last draw; a store of the full capacity each flush made a
  // software driver hold that much per flush until the frame was drawn.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  // Clearing keeps the vector's capacity, so the next run fills the same memory.
  vertices_.clear();
}

}  // namespace reaper

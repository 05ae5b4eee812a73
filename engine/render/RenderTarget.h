#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/GlHeaders.h"

namespace reaper {

// The framebuffer every frame is drawn into: an RGBA8 colour texture and a
// 24-bit depth buffer. The window copies it to the screen; the offscreen
// backend and screenshots read it back. With samples > 1 drawing goes into
// a multisampled pair of buffers that Resolve folds into the plain one.
class RenderTarget {
 public:
  RenderTarget() = default;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;
  ~RenderTarget();

  // (Re)creates the buffers when the size changed; false with `error` when
  // the driver refuses the framebuffer.
  // `samples`: 0 or 1 for none, else the multisample count wanted (the
  // driver's maximum when it offers fewer). Without `depth` there is no
  // depth buffer (a frame only flat pictures are drawn onto).
  bool Ensure(int width, int height, int samples, bool depth, std::string& error);
  // Binds the buffer to draw into (the multisampled one when there is one).
  void Bind() const;
  // Folds the multisampled drawing into the colour buffer that is read back.
  void Resolve() const;
  int Samples() const { return samples_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Valid() const { return framebuffer_ != 0; }

  // Reads the colour buffer as RGBA rows top to bottom; false when empty.
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
  // Reads the default framebuffer (`width` x `height`) as RGBA rows top to
  // bottom: a frame drawn straight onto the screen, before it is presented.
  static bool ReadDefaultPixels(int width, int height, std::vector<std::uint8_t>& rgba, int& outWidth, int& outHeight);
  // Copies the colour buffer onto the default framebuffer, stretched to its size.
  void BlitToDefault(int width, int height) const;
  // The plain colour buffer as a texture (linear filtering, clamped).
  GLuint ColorTexture() const { return color_; }

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  GLuint msFramebuffer_ = 0;
  GLuint msColor_ = 0;
  GLuint msDepth_ = 0;
  int samples_ = 0;
  bool hasDepth_ = false;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace reaper

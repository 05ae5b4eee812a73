/*
 * Keeps an offscreen picture in OpenGL objects and moves its pixels around. Ensure builds or
 * reuses the objects, Bind directs drawing at them, and Resolve copies multisampled drawing into
 * the plain colour texture that ReadPixels and BlitToDefault take from. Resolve therefore has to
 * run after drawing and before either of those whenever there is a multisampled buffer. The calls
 * share the current context's framebuffer bindings and do not restore the earlier ones, so a
 * caller must bind again before drawing elsewhere.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

namespace reaper {

RenderTarget::~RenderTarget() { Release(); }

// Copes with a partly built target, since a name still at 0 is skipped. Zeroing the names makes a
// second call harmless and makes Valid report false. The context that owns the objects must be
// current, also when the destructor runs.
void RenderTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (msFramebuffer_) glDeleteFramebuffers(1, &msFramebuffer_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
  framebuffer_ = color_ = depth_ = msFramebuffer_ = msColor_ = msDepth_ = 0;
  samples_ = 0;
  hasDepth_ = false;
  width_ = height_ = 0;
}

bool RenderTarget::Ensure(int width, int height, int samples, bool depth, std::string& error) {
  // A 0x0 request becomes 1x1, because texture storage cannot have an empty side.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (samples > 1) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
  }
  // Samples are normalised before the comparison below: with a driver maximum of 4, a request for
  // 8 becomes 4 and matches the stored 4, while 1 and 0 both mean the plain buffers.
  if (samples <= 1) samples = 0;
  if (framebuffer_ && width == width_ && height == height_ && samples == samples_ && depth == hasDepth_) return true;
  // Storage made by glTexStorage2D cannot be resized, so any change starts from new objects. A
  // failure after this point leaves the target empty, not at its old size.
  Release();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (maxSize > 0 && (width > maxSize || height > maxSize)) {
    error = "a " + std::to_string(width) + "x" + std::to_string(height) +
            " frame is larger than the driver's limit of " + std::to_string(maxSize) + " pixels";
    return false;
  }
  // A texture, so a smaller picture can be drawn enlarged onto another.
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Without clamping, linear filtering at the border would blend in pixels from the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The plain buffers need a depth of their own only when drawn into
  // directly; a multisampled pair has its own.
  if (depth && samples == 0) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  }
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (depth_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the frame buffer is incomplete (status " + std::to_string(status) + ")";
    Release();
    return false;
  }
  if (samples > 0) {
    glGenRenderbuffers(1, &msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    // Same size and format as the colour texture, which a multisample resolve blit requires in
    // OpenGL ES. The depth buffer below uses the same sample count, as a complete framebuffer
    // needs.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    if (depth) {
      glGenRenderbuffers(1, &msDepth_);
      glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    }
    glGenFramebuffers(1, &msFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    if (msDepth_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Smooth edges are a nicety: draw without them rather than not at all.
      glDeleteFramebuffers(1, &msFramebuffer_);
      glDeleteRenderbuffers(1, &msColor_);
      glDeleteRenderbuffers(1, &msDepth_);
      msFramebuffer_ = msColor_ = msDepth_ = 0;
      samples = 0;
    }
  }
  samples_ = samples;
  hasDepth_ = depth;
  width_ = width;
  height_ = height;
  return true;
}

void RenderTarget::Resolve() const {
  if (!msFramebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  // The rectangles are identical because a multisampled source cannot be scaled while it is
  // resolved.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_ ? msFramebuffer_ : framebuffer_);
  // The viewport is context state, not part of the framebuffer, so it has to follow each change of
  // target size.
  glViewport(0, 0, width_, height_);
}

namespace {

// Reads the bound read framebuffer's colour as RGBA rows top to bottom.
void ReadBound(int width, int height, std::vector<std::uint8_t>& rgba) {
  // Widened before multiplying so that large pictures do not overflow int.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  rgba.resize(stride * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL hands the bottom row first; pictures are stored top row first.
  for (int y = 0; y < height / 2; ++y) {
    auto a = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride);
    auto b = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * stride);
    std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(stride), b);
  }
}

}  // namespace

bool RenderTarget::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
  if (!framebuffer_) return false;
  width = width_;
  height = height_;
  // Reads the plain buffer, so multisampled drawing shows up here only after Resolve.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  ReadBound(width_, height_, rgba);
  return true;
}

bool RenderTarget::ReadDefaultPixels(int width, int height, std::vector<std::uint8_t>& rgba, int& outWidth,
                                     int& outHeight) {
  if (width <= 0 || height <= 0) return false;
  outWidth = width;
  outHeight = height;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  ReadBound(width, height, rgba);
  return true;
}

void RenderTarget::BlitToDefault(int width, int height) const {
  if (!framebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool sameSize = width == width_ && height == height_;
  // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the stretch.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace reaper

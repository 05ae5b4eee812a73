#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Vec3.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"

namespace reaper {

class Image;
class QuadBatch;
class Text;
struct SpriteAsset;

// Where the canvas drawing gets its GL textures (the renderer keeps them).
class TextureSource {
 public:
  virtual ~TextureSource() = default;
  virtual GLuint Texture(const SpriteAsset& sprite) = 0;
  // The atlas of `font`, uploaded again whenever it has grown.
  virtual GLuint FontTexture(const Font& font) = 0;
};

// Turns one root canvas's graphics (images and texts, back to front, group
// alpha applied) into batched triangles.
class CanvasRenderer {
 public:
  // Adds the canvas's graphics to the batch: screen canvases in canvas
  // units (begin the batch with ScreenProjection), world canvases in world
  // space (with the camera's projection). Returns the graphics drawn.
  int Draw(const Canvas& canvas, QuadBatch& batch, TextureSource& textures);

  // The projection of a screen canvas of `size` canvas units onto the frame.
  static Mat4 ScreenProjection(Vec2 size);

  // Best-fit font size for a text in a `width` x `height` box: the largest
  // size in [minSize, maxSize] whose layout fits, else minSize.
  // An image on a button draws darker while the button is held down and
  // drained of colour while it is not interactable (its own switch).
  static Color ButtonLook(const Image& image, Color color);
  static int BestFitSize(Font& font, const std::string& text, const TextLayoutOptions& options, float width,
                         float height, int minSize, int maxSize, TextLayout& scratch);

 private:
  // The graphic's rectangle: `origin` the bottom-left corner, `ex` and `ey`
  // one local unit along its width and height, in the space being drawn.
  struct Frame {
    Vec3 origin;
    Vec3 ex;
    Vec3 ey;
    float width;
    float height;
    Vec3 At(float x, float y) const { return origin + ex * x + ey * y; }
  };
  bool MakeFrame(const Graphic& graphic, bool screen, Frame& frame) const;
  // Adds the frame's local rectangle (ax, ay)-(bx, by) with uv (u0, v0)-(u1,
  // v1), cut to the clip while one is set.
  void Quad(const Frame& f, float ax, float ay, float bx, float by, float u0, float v0, float u1, float v1, Color color,
            QuadBatch& batch) const;
  // Whether the whole frame lies inside the clip (or nothing clips).
  bool InsideClip(const Frame& f) const;
  void DrawImage(const Image& image, const Frame& frame, float alpha, QuadBatch& batch, TextureSource& textures);
  void DrawText(const Text& text, const Frame& frame, float alpha, QuadBatch& batch, TextureSource& textures);

  std::vector<UiDrawItem> items_;
  bool clipping_ = false;
  UiRect clip_{};
  TextLayout layout_;
  TextLayout fitScratch_;
  std::string spritePath_;
};

}  // namespace reaper

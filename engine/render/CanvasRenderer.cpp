/*
 * Walks a canvas's graphics in the order the canvas lists them and turns each visible image or
 * text into textured, tinted quads or triangles in a QuadBatch. Draw sets the clip for an item,
 * and MakeFrame reduces its rectangle to an origin and two axes, so the drawing code works in
 * local units from the bottom-left. Images and glyphs pass through Quad, which applies the clip;
 * the radial fan adds its vertices directly and checks the clip by itself. Scratch lists, layouts
 * and the path string are members reused between calls, so one instance must not draw two canvases
 * at once.
 */
#include "engine/render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace reaper {
namespace {

// Reads the anchor's value as row * 3 + column, so 5 gives column 2 and row 1. The order of all
// three enums matters here: reordering one would misplace text without a compile error.
void Alignment(TextAnchor anchor, TextAlignH& h, TextAlignV& v) {
  const int i = static_cast<int>(anchor);
  h = static_cast<TextAlignH>(i % 3);
  v = static_cast<TextAlignV>(i / 3);
}

// A point on the unit square's edge in the direction `angle` (radians,
// clockwise from straight up), in 0..1 coordinates.
Vec2 EdgePoint(float angle) {
  const float dx = std::sin(angle), dy = std::cos(angle);
  // Dividing by the longer component pushes the point out to the edge: 45 degrees gives (1, 1),
  // straight up (0.5, 1). The divisor never drops below about 0.7, so it cannot be zero.
  const float m = std::max(std::abs(dx), std::abs(dy));
  return {0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
}

}  // namespace

// Looks for a button only on the image's own object. Alpha passes through unchanged, and a
// disabled button returns early, so it shows neither press nor flash.
Color CanvasRenderer::ButtonLook(const Image& image, Color color) {
  const auto* button = image.GetGameObject().GetComponent<Button>();
  if (!button) return color;
  if (!button->Interactable()) {
    // Disabled: most of the colour drained towards its own grey, and dimmer.
    const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    // Pure red has grey 0.3, so its red becomes (1 - 0.525) * 0.7 = 0.33 and its green and blue
    // 0.225 * 0.7 = 0.16.
    const auto drain = [grey](float c) { return (c + (grey - c) * 0.75f) * 0.7f; };
    return {drain(color.r), drain(color.g), drain(color.b), color.a};
  }
  if (button->IsPressed()) color = {color.r * 0.75f, color.g * 0.75f, color.b * 0.75f, color.a};  // held down
  // A flash (a purchase) lifts the face towards white for a moment.
  if (const float f = button->FlashAmount(); f > 0.0f)
    color = {color.r + (1.0f - color.r) * f, color.g + (1.0f - color.g) * f, color.b + (1.0f - color.b) * f, color.a};
  return color;
}

Mat4 CanvasRenderer::ScreenProjection(Vec2 size) {
  // The small floor keeps opposite edges apart for a canvas of zero size, whose projection would
  // otherwise divide by zero.
  return Mat4::Orthographic(0.0f, std::max(size.x, 1e-3f), 0.0f, std::max(size.y, 1e-3f), -1000.0f, 1000.0f);
}

int CanvasRenderer::Draw(const Canvas& canvas, QuadBatch& batch, TextureSource& textures) {
  items_.clear();
  canvas.CollectGraphics(items_);
  const bool screen = canvas.GetRenderMode() == RenderMode::ScreenSpace;
  int drawn = 0;
  for (const UiDrawItem& item : items_) {
    if (item.alpha <= 0.0f) continue;
    Frame frame;
    if (!MakeFrame(*item.graphic, screen, frame)) continue;
    // Masks clip screen canvases only (a world canvas's rectangle is no box on the screen).
    clipping_ = screen && item.clipped;
    clip_ = item.clip;
    if (clipping_ && (clip_.width <= 0.0f || clip_.height <= 0.0f)) continue;
    // The count rises for every image or text handed on, even if it then adds nothing, as an empty
    // text does. Other kinds of graphic are skipped and not counted.
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      DrawImage(*image, frame, item.alpha, batch, textures);
      ++drawn;
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      DrawText(*text, frame, item.alpha, batch, textures);
      ++drawn;
    }
  }
  clipping_ = false;
  return drawn;
}

// Testing four corners is enough because the clip is an upright box: if it holds them all, it
// holds everything between them.
bool CanvasRenderer::InsideClip(const Frame& f) const {
  if (!clipping_) return true;
  const Vec3 corners[4] = {f.At(0, 0), f.At(f.width, 0), f.At(f.width, f.height), f.At(0, f.height)};
  for (const Vec3& c : corners)
    if (!clip_.Contains({c.x, c.y})) return false;
  return true;
}

void CanvasRenderer::Quad(const Frame& f, float ax, float ay, float bx, float by, float u0, float v0, float u1,
                          float v1, Color color, QuadBatch& batch) const {
  if (!clipping_) {
    batch.AddQuad(f.At(ax, ay), f.At(bx, ay), f.At(bx, by), f.At(ax, by), u0, v0, u1, v1, color);
    return;
  }
  // Cut in canvas units when the frame is upright (a window, however scaled);
  // a turned frame is drawn only when it lies wholly inside.
  constexpr float kTurn = 1e-4f;
  // Mirrored frames fail this test too, since the cut below needs lo to be the lower left corner
  // and hi the upper right.
  const bool upright = std::abs(f.ex.y) < kTurn && std::abs(f.ey.x) < kTurn && f.ex.x > 0.0f && f.ey.y > 0.0f;
  const Vec3 lo = f.At(ax, ay), hi = f.At(bx, by);
  if (!upright) {
    const Vec3 c1 = f.At(bx, ay), c3 = f.At(ax, by);
    if (clip_.Contains({lo.x, lo.y}) && clip_.Contains({hi.x, hi.y}) && clip_.Contains({c1.x, c1.y}) &&
        clip_.Contains({c3.x, c3.y}))
      batch.AddQuad(lo, c1, hi, c3, u0, v0, u1, v1, color);
    return;
  }
  const float w = hi.x - lo.x, h = hi.y - lo.y;
  // Written as negated comparisons so that NaN is rejected along with zero; both values are
  // divisors below.
  if (!(w > 0.0f) || !(h > 0.0f)) return;
  const float x0 = std::max(lo.x, clip_.x), x1 = std::min(hi.x, clip_.x + clip_.width);
  const float y0 = std::max(lo.y, clip_.y), y1 = std::min(hi.y, clip_.y + clip_.height);
  if (x0 >= x1 || y0 >= y1) return;
  // The texture follows the cut: uv moves with the share of the quad cut off.
  const float s0 = (x0 - lo.x) / w, s1 = (x1 - lo.x) / w;
  const float t0 = (y0 - lo.y) / h, t1 = (y1 - lo.y) / h;
  // A quad from x 0 to 100 cut at 25 has s0 = 0.25, so a u range of 0 to 1 starts at 0.25. The
  // same sums work for v running from 1 down to 0.
  const float cu0 = u0 + (u1 - u0) * s0, cu1 = u0 + (u1 - u0) * s1;
  const float cv0 = v0 + (v1 - v0) * t0, cv1 = v0 + (v1 - v0) * t1;
  batch.AddQuad({x0, y0, lo.z}, {x1, y0, lo.z}, {x1, y1, lo.z}, {x0, y1, lo.z}, cu0, cv0, cu1, cv1, color);
}

bool CanvasRenderer::MakeFrame(const Graphic& graphic, bool screen, Frame& frame) const {
  const RectTransform& rt = graphic.GetRectTransform();
  const UiRect rect = rt.Rect();
  frame.width = rect.width;
  frame.height = rect.height;
  // Rejects empty and NaN sizes before they become divisors for the axes.
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f)) return false;
  Vec3 bl, tl, br;
  if (screen) {
    // Corners run bottom-left, top-left, top-right, bottom-right. The third is not needed, as the
    // other three fix the frame.
    std::array<Vec2, 4> c;
    if (!rt.GetCanvasCorners(c)) return false;
    bl = {c[0].x, c[0].y, 0.0f};
    tl = {c[1].x, c[1].y, 0.0f};
    br = {c[3].x, c[3].y, 0.0f};
  } else {
    std::array<Vec3, 4> c;
    rt.GetWorldCorners(c);
    bl = c[0];
    tl = c[1];
    br = c[3];
  }
  frame.origin = bl;
  // The axes carry rotation and scale: a rectangle 200 units wide that spans 100 canvas units gets
  // an ex of length 0.5, while callers still count from 0 to 200.
  frame.ex = (br - bl) / rect.width;
  frame.ey = (tl - bl) / rect.height;
  return true;
}

void CanvasRenderer::DrawImage(const Image& image, const Frame& f, float alpha, QuadBatch& batch,
                               TextureSource& textures) {
  const SpriteAsset* sprite = &SpriteLibrary::White();
  if (image.HasSprite()) {
    spritePath_.assign("Atlas/").append(image.SpritePack()).append("/").append(image.SpriteName());
    sprite = &SpriteLibrary::Get(spritePath_);
  }
  Color color = ButtonLook(image, image.GetColor());
  color.a *= alpha;
  // Checked before the texture is set, so an invisible image does not touch the batch.
  if (color.a <= 0.0f) return;
  batch.SetTexture(textures.Texture(*sprite));

  float x0 = 0, y0 = 0, x1 = f.width, y1 = f.height;
  if (image.PreserveAspect() && image.HasSprite() && !sprite->bitmap.Empty()) {
    const float aspect = static_cast<float>(sprite->bitmap.width) / static_cast<float>(sprite->bitmap.height);
    // Fits the sprite inside the rectangle and centres it: a square sprite in a 200 x 100 frame
    // gets w = 100 and spans x 50 to 150.
    if (f.width / f.height > aspect) {
      const float w = f.height * aspect;
      x0 = (f.width - w) * 0.5f;
      x1 = x0 + w;
    } else {
      const float h = f.width / aspect;
      y0 = (f.height - h) * 0.5f;
      y1 = y0 + h;
    }
  }
  const auto quad = [&](float ax, float ay, float bx, float by, float u0, float v0, float u1, float v1) {
    // (ax, ay) bottom-left, (bx, by) top-right in the rectangle; uv likewise.
    Quad(f, ax, ay, bx, by, u0, v0, u1, v1, color, batch);
  };

  switch (image.Type()) {
    case ImageType::Simple:
      // v is 1 at the bottom and 0 at the top because bitmap rows are stored top to bottom while
      // local y points up.
      quad(x0, y0, x1, y1, 0.0f, 1.0f, 1.0f, 0.0f);
      return;
    case ImageType::Sliced: {
      const auto& b = sprite->border;  // left, bottom, right, top, sprite pixels = canvas units
      const float bw = static_cast<float>(std::max(sprite->bitmap.width, 1));
      const float bh = static_cast<float>(std::max(sprite->bitmap.height, 1));
      if (b[0] + b[1] + b[2] + b[3] <= 0.0f) {
        quad(x0, y0, x1, y1, 0.0f, 1.0f, 1.0f, 0.0f);
        return;
      }
      // Borders shrink together when the rectangle is smaller than they are.
      const float sx = std::min(1.0f, (x1 - x0) / std::max(b[0] + b[2], 1e-3f));
      const float sy = std::min(1.0f, (y1 - y0) / std::max(b[1] + b[3], 1e-3f));
      const float xs[4] = {x0, x0 + b[0] * sx, x1 - b[2] * sx, x1};
      const float ys[4] = {y0, y0 + b[1] * sy, y1 - b[3] * sy, y1};
      const float us[4] = {0.0f, b[0] / bw, 1.0f - b[2] / bw, 1.0f};
      const float vs[4] = {1.0f, 1.0f - b[1] / bh, b[3] / bh, 0.0f};  // v down
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          if (xs[col + 1] > xs[col] && ys[row + 1] > ys[row])
            quad(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1]);
      return;
    }
    case ImageType::Filled:
      break;
  }

  const float amount = image.FillAmount();
  if (amount <= 0.0f) return;
  const bool fromEnd = image.FillOrigin() == 1;
  switch (image.GetFillMethod()) {
    case FillMethod::Horizontal: {
      // Position and u use the same shares, so the picture is uncovered rather than squashed: 0.25
      // from the end shows its right quarter, u 0.75 to 1.
      const float s0 = fromEnd ? 1.0f - amount : 0.0f;
      const float s1 = fromEnd ? 1.0f : amount;
      quad(x0 + (x1 - x0) * s0, y0, x0 + (x1 - x0) * s1, y1, s0, 1.0f, s1, 0.0f);
      return;
    }
    case FillMethod::Vertical: {
      const float t0 = fromEnd ? 1.0f - amount : 0.0f;
      const float t1 = fromEnd ? 1.0f : amount;
      quad(x0, y0 + (y1 - y0) * t0, x1, y0 + (y1 - y0) * t1, 0.0f, 1.0f - t0, 1.0f, 1.0f - t1);
      return;
    }
    case FillMethod::Radial360: {
      // A fan is not cut: under a mask it shows only when wholly inside.
      if (!InsideClip(f)) return;
      // A fan from the centre, clockwise from the top, through each corner passed.
      const float end = amount * 2.0f * Mathf::kPi;
      const auto vertex = [&](Vec2 p) {
        batch.AddVertex(f.At(x0 + (x1 - x0) * p.x, y0 + (y1 - y0) * p.y), p.x, 1.0f - p.y, color);
      };
      const Vec2 centre{0.5f, 0.5f};
      Vec2 previous = EdgePoint(0.0f);
      // Steps end at 45, 135, 225 and 315 degrees, then at the end angle, so each triangle's outer
      // side stays on one edge of the square. A half fill stops at 180 after three triangles; a
      // full one needs all five.
      for (int corner = 0; corner < 5; ++corner) {
        const float angle = std::min(end, (static_cast<float>(corner) + 0.5f) * 0.5f * Mathf::kPi);
        const Vec2 next = EdgePoint(angle);
        vertex(centre);
        vertex(previous);
        vertex(next);
        previous = next;
        if (angle >= end) break;
      }
      return;
    }
  }
}

// Binary search over whole sizes, which relies on every size below a fitting one fitting too. For
// 10 to 40 it tries 25, then 33 if that fits. The scratch layout ends up holding the last size
// tried, not necessarily the best, so callers must build again with the result.
int CanvasRenderer::BestFitSize(Font& font, const std::string& text, const TextLayoutOptions& options, float width,
                                float height, int minSize, int maxSize, TextLayout& scratch) {
  minSize = std::max(minSize, 1);
  maxSize = std::max(maxSize, minSize);
  int lo = minSize, hi = maxSize, best = minSize;
  TextLayoutOptions o = options;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    o.fontSize = static_cast<float>(mid);
    scratch.Build(font, text, o, 0.0f, 0.0f, width, height);
    // The small tolerance keeps float rounding from refusing a text that fills its box exactly.
    if (scratch.ContentHeight() <= height + 0.01f && scratch.ContentWidth() <= width + 0.01f) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // Still minSize when nothing fitted, so such a text can run over its box.
  return best;
}

void CanvasRenderer::DrawText(const Text& text, const Frame& f, float alpha, QuadBatch& batch,
                              TextureSource& textures) {
  if (text.GetText().empty()) return;
  Color color = text.GetColor();
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  Font& font = text.GetFace() == Text::Face::Display ? Font::Display() : Font::Default();
  TextLayoutOptions options;
  Alignment(text.Alignment(), options.alignH, options.alignV);
  options.lineSpacing = text.LineSpacing();
  options.fontSize = static_cast<float>(text.FontSize());
  if (text.BestFit())
    options.fontSize = static_cast<float>(
        BestFitSize(font, text.GetText(), options, f.width, f.height, text.MinSize(), text.MaxSize(), fitScratch_));
  layout_.Build(font, text.GetText(), options, 0.0f, 0.0f, f.width, f.height);
  // The atlas may have grown while laying out: fetch the texture afterwards.
  batch.SetTexture(textures.FontTexture(font));
  // v1 comes before v0 because Quad takes the bottom edge's v first, and glyph v grows downwards.
  for (const LaidGlyph& g : layout_.Glyphs()) Quad(f, g.x0, g.y0, g.x1, g.y1, g.u0, g.v1, g.u1, g.v0, color, batch);
}

}  // namespace reaper

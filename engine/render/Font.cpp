#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/FontFile.h"
#include "engine/scene/Resources.h"

namespace reaper {

struct Font::Face {
  std::vector<unsigned char> bytes;  // stb_truetype reads from here for the face's whole life
  FontFile file;                     // where its tables lie, checked before stb reads them
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to pixels at kBakeSize
  std::string path;
  bool damagedGlyphLogged = false;
};

namespace {
// Also taken off the right and bottom limits in Place, so a glyph there keeps its distance from
// the atlas edge.
constexpr int kPadding = 2;  // pixels between glyphs, so filtering never bleeds a neighbour in
}

Font::Font() {
  atlas_.width = atlas_.height = kAtlasSize;
  // White everywhere, alpha 0: filtering at glyph edges blends towards white,
  // never towards black.
  atlas_.pixels.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 255);
  for (std::size_t i = 3; i < atlas_.pixels.size(); i += 4) atlas_.pixels[i] = 0;
}

// Defined here because destroying the owned faces needs the complete Face type, which only this
// file has.
Font::~Font() = default;

namespace {

bool AddDejaVu(Font& font) {
  return font.AddFirstReadable(
      {Resources::Root() / "Font" / "DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
}

// Faces that cover Chinese, when the system has one; without them those
// letters show as boxes. The assets' own comes first: the browser build packs
// one cut down to the letters the game has.
void AddCjk(Font& font) {
  font.AddFirstReadable(
      {Resources::Root() / "Font" / "WenQuanYiMicroHei.ttf", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
       "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
       "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"});
}

}  // namespace

Font& Font::Default() {
  static Font* font = [] {
    auto* f = new Font();  // lives for the process: texts may be drawn until the very end
    if (!AddDejaVu(*f)) {
      Log::Error(
          "no font could be loaded (looked for Font/DejaVuSans.ttf in the assets and for fonts-dejavu-core); every "
          "letter is drawn as a box");
    } else {
      AddCjk(*f);
    }
    return f;
  }();
  return *font;
}

Font& Font::Display() {
  static Font* font = [] {
    auto* f = new Font();  // lives for the process, like the default font
    if (!f->AddFirstReadable({Resources::Root() / "Font" / "LeagueSpartan-Bold.otf",
                              "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"})) {
      Log::Warning(
          "the display font (Font/LeagueSpartan-Bold.otf or fonts-league-spartan) cannot be loaded; titles and "
          "numbers use DejaVu Sans");
    }
    AddDejaVu(*f);
    AddCjk(*f);
    return f;
  }();
  return *font;
}

bool Font::AddFirstReadable(const std::vector<std::filesystem::path>& files) {
  for (const auto& p : files) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    std::string error;
    if (AddFace(p, error)) return true;
    Log::Warning(error + "; trying the next font");
  }
  return false;
}

bool Font::AddFace(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  auto face = std::make_unique<Face>();
  face->path = file.string();
  // In one read: the CJK face is megabytes, far too long to take a character at a time.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (!in || size < 0) {
    error = "cannot read " + file.string();
    return false;
  }
  face->bytes.resize(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(face->bytes.data()), size)) {
    error = "cannot read " + file.string();
    return false;
  }
  // stb_truetype reads wherever the file's offsets point: check them first.
  const std::string problem = face->file.Check(face->bytes);
  if (!problem.empty() || !stbtt_InitFont(&face->info, face->bytes.data(), static_cast<int>(face->file.FaceStart()))) {
    error = "the font " + file.string() + " " + (problem.empty() ? "is not a readable font" : problem);
    return false;
  }
  // Keep stb away from damaged optional tables, and bound its CFF reads by
  // the table (it takes the rest of the file's address space otherwise).
  if (!face->file.KernUsable()) face->info.kern = 0;
  if (!face->file.GposUsable()) face->info.gpos = 0;
  if (face->file.IsCff()) {
    face->info.cff.size = static_cast<int>(face->file.CffLength());
    if (face->file.FdSelectOffset())
      face->info.fdselect.size = static_cast<int>(face->file.CffLength() - face->file.FdSelectOffset());
  }
  face->scale = stbtt_ScaleForPixelHeight(&face->info, kBakeSize);
  if (faces_.empty()) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * face->scale;
    descent_ = static_cast<float>(descent) * face->scale;
    lineGap_ = static_cast<float>(gap) * face->scale;
  }
  faces_.push_back(std::move(face));
  // Glyphs looked up before this face existed may have become boxes.
  asciiReady_.fill(false);
  others_.clear();
  return true;
}

// ASCII has a flat array with ready flags and skips the map lookup. Boxes are cached like real
// glyphs, so a missing letter is searched for in the faces only once until another face is added.
const Glyph& Font::GetGlyph(char32_t codepoint) {
  if (codepoint < 128) {
    if (!asciiReady_[codepoint]) {
      ascii_[codepoint] = Rasterise(codepoint);
      asciiReady_[codepoint] = true;
    }
    return ascii_[codepoint];
  }
  auto it = others_.find(codepoint);
  if (it != others_.end()) return it->second;
  return others_.emplace(codepoint, Rasterise(codepoint)).first->second;
}

bool Font::Covers(char32_t codepoint) const {
  for (const auto& face : faces_) {
    const int glyph = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint));
    if (glyph > 0 && glyph < face->file.GlyphCount()) return true;
  }
  return false;
}

float Font::Kerning(char32_t left, char32_t right) const {
  if (faces_.empty()) return 0.0f;
  // Both letters are looked up in the first face, even when one is drawn from a fallback.
  const Face& f = *faces_.front();
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left), static_cast<int>(right))) *
         f.scale;
}

// Packs in shelves: glyphs go left to right, and a new shelf starts below the tallest glyph of the
// current one. A glyph 10 wide placed at x = 1 moves the next to 1 + 10 + 2 = 13. On false, x and
// y are left untouched.
bool Font::Place(int w, int h, int& x, int& y) {
  if (shelfX_ + w + kPadding > kAtlasSize) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + kPadding;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + kPadding > kAtlasSize || w + 2 > kAtlasSize) {
    if (!atlasFull_) Log::Warning("the glyph atlas is full; further new letters are drawn as boxes");
    // The flag only limits the warning to one; later calls still try, and a smaller glyph may yet
    // fit.
    atlasFull_ = true;
    return false;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void Font::BlitCoverage(const std::uint8_t* coverage, int w, int h, int x, int y) {
  for (int row = 0; row < h; ++row) {
    std::uint8_t* dst =
        atlas_.pixels.data() + (static_cast<std::size_t>(y + row) * kAtlasSize + static_cast<std::size_t>(x)) * 4;
    const std::uint8_t* src = coverage + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
    // Only alpha is written. The colour stays white from the constructor, so the vertex colour
    // alone decides how the text looks.
    for (int col = 0; col < w; ++col) dst[col * 4 + 3] = src[col];
  }
  // Counts each change to the atlas pixels, so a holder of an uploaded copy can tell that it is
  // out of date.
  ++atlasVersion_;
}

Glyph Font::MakeBox(float advance) {
  if (!boxReady_) {
    // Set before the attempt, so a box that finds no room is not tried again; it then stays
    // invisible but still advances.
    boxReady_ = true;
    const int w = static_cast<int>(kBakeSize * 0.5f);
    const int h = static_cast<int>(kBakeSize * 0.7f);
    const int stroke = 3;
    scratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx)
        if (xx < stroke || yy < stroke || xx >= w - stroke || yy >= h - stroke)
          scratch_[static_cast<std::size_t>(yy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(xx)] = 255;
    int x = 0, y = 0;
    box_ = Glyph{};
    box_.missing = true;
    if (Place(w, h, x, y)) {
      BlitCoverage(scratch_.data(), w, h, x, y);
      const float inv = 1.0f / static_cast<float>(kAtlasSize);
      box_.visible = true;
      box_.x0 = kBakeSize * 0.05f;
      box_.x1 = box_.x0 + static_cast<float>(w);
      box_.y0 = 0.0f;
      box_.y1 = static_cast<float>(h);
      box_.u0 = static_cast<float>(x) * inv;
      box_.v0 = static_cast<float>(y) * inv;
      box_.u1 = static_cast<float>(x + w) * inv;
      box_.v1 = static_cast<float>(y + h) * inv;
    }
  }
  // The outline is shared in the atlas and only the copy gets its own advance: the real letter's
  // when known, otherwise 0.6 of kBakeSize.
  Glyph g = box_;
  g.advance = advance > 0 ? advance : kBakeSize * 0.6f;
  return g;
}

Glyph Font::Rasterise(char32_t codepoint) {
  // Control characters take no room; the layout handles line breaks itself.
  if (codepoint < 0x20 || codepoint == 0x7F) return Glyph{};
  const Face* face = nullptr;
  int index = 0;
  for (const auto& f : faces_) {
    index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(codepoint));
    if (index != 0 && !f->file.GlyphReadable(f->bytes, index)) {
      if (!f->damagedGlyphLogged)
        Log::Warning("the font " + f->path + " has a damaged glyph (for code point " +
                     std::to_string(static_cast<std::uint32_t>(codepoint)) +
                     "); such letters come from the next font or are drawn as boxes");
      f->damagedGlyphLogged = true;
      index = 0;
    }
    if (index != 0) {
      face = f.get();
      break;
    }
  }
  if (!face) return MakeBox(0.0f);

  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * face->scale;
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  stbtt_GetGlyphBitmapBox(&face->info, index, face->scale, face->scale, &bx0, &by0, &bx1, &by1);
  const int w = bx1 - bx0;
  const int h = by1 - by0;
  if (w <= 0 || h <= 0) return g;  // a blank such as the space
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) return MakeBox(g.advance);
  scratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  stbtt_MakeGlyphBitmap(&face->info, scratch_.data(), w, h, w, face->scale, face->scale, index);
  BlitCoverage(scratch_.data(), w, h, x, y);
  const float inv = 1.0f / static_cast<float>(kAtlasSize);
  g.visible = true;
  // stb's boxes have y down from the baseline; ours have y up.
  g.x0 = static_cast<float>(bx0);
  g.x1 = static_cast<float>(bx1);
  g.y0 = static_cast<float>(-by1);
  g.y1 = static_cast<float>(-by0);
  g.u0 = static_cast<float>(x) * inv;
  g.v0 = static_cast<float>(y) * inv;
  g.u1 = static_cast<float>(x + w) * inv;
  g.v1 = static_cast<float>(y + h) * inv;
  return g;
}

}  // namespace reaper

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace reaper {

// Where the parts of a font file lie, found by reading it with every offset
// and count checked. stb_truetype trusts the file completely (a font cut short
// or with an offset past its end makes it read outside the bytes), so the
// font loader hands it only files that pass Check, keeps stb away from the
// optional tables that fail, and asks GlyphReadable before it rasterises.
class FontFile {
 public:
  // Reads the first face of `bytes` (a .ttf, .otf or .ttc). Empty when stb
  // may read it, else what is wrong with it, for the log.
  std::string Check(const std::vector<unsigned char>& bytes);

  // Where the face's table directory starts (non-zero in a collection).
  std::uint32_t FaceStart() const { return faceStart_; }
  // Glyph indices at or above this are not in the face (a damaged character
  // map may name any index).
  int GlyphCount() const { return glyphCount_; }
  bool IsCff() const { return cffLength_ != 0; }
  std::uint32_t CffLength() const { return cffLength_; }
  // The FDSelect's offset inside the CFF table, 0 when the face has none.
  std::uint32_t FdSelectOffset() const { return fdSelect_; }
  // Optional kerning tables stb must not read because they are damaged.
  bool KernUsable() const { return kernUsable_; }
  bool GposUsable() const { return gposUsable_; }

  // Whether the outline of `glyph` lies inside the file (TrueType outlines:
  // points, flags and the parts of composite glyphs; CFF outlines are read
  // through bounded buffers and need no more than the index check).
  bool GlyphReadable(const std::vector<unsigned char>& bytes, int glyph) const;

 private:
  struct Table {
    std::uint32_t offset = 0, length = 0;
    bool present = false;
  };
  std::string CheckCharacterMap(const std::vector<unsigned char>& bytes) const;
  std::string CheckCff(const std::vector<unsigned char>& bytes);
  bool CheckKern(const std::vector<unsigned char>& bytes) const;
  bool CheckGpos(const std::vector<unsigned char>& bytes) const;
  bool OutlineReadable(const std::vector<unsigned char>& bytes, int glyph, int depth, int& budget) const;

  std::uint32_t faceStart_ = 0;
  int glyphCount_ = 0;
  int locaFormat_ = 0;
  Table cmap_, head_, hhea_, hmtx_, maxp_, loca_, glyf_, cff_, kern_, gpos_;
  std::uint32_t cffLength_ = 0;
  std::uint32_t fdSelect_ = 0;
  bool kernUsable_ = false;
  bool gposUsable_ = false;
};

}  // namespace reaper

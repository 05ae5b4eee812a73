// The font loader on any file: a face it accepts lays out and rasterises
// every letter the game draws without reading outside the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  fuzz::QuietLog();
  static const std::filesystem::path file = fuzz::ScratchFolder("font") / "face.ttf";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Font font;
  std::string error;
  if (!font.AddFace(file, error)) {
    if (error.empty() || font.HasFace()) std::abort();
    return 0;
  }
  // Digits and letters as the HUD draws them, a few accented and CJK
  // letters, and the pairs the layout asks kerning for.
  const char32_t letters[] = {U'0', U'7', U'A', U'V', U'g', U'W', U'.', U' ', U'é', U'ß', U'€', U'墓', 0xFFFF, 0x1F600};
  char32_t previous = 0;
  for (const char32_t c : letters) {
    const Glyph& g = font.GetGlyph(c);
    if (g.visible && !(g.u0 >= 0.0f && g.u1 <= 1.0f && g.v0 >= 0.0f && g.v1 <= 1.0f)) std::abort();
    if (previous) (void)font.Kerning(previous, c);
    previous = c;
  }
  return 0;
}

// The PNG loader on any file: an image it accepts has the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  fuzz::QuietLog();
  // Static, so the folder is made on the first run and later runs overwrite the same path.
  static const std::filesystem::path file = fuzz::ScratchFolder("image") / "image.png";
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before LoadPng opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  const auto bitmap = Bitmap::LoadPng(file, error);
  if (!bitmap) {
    if (error.empty()) std::abort();
    return 0;
  }
  // Four elements a pixel: a 2 by 3 image must hold 24. Both sides are widened before multiplying
  // so that a large size can't overflow int.
  if (bitmap->Empty() ||
      bitmap->pixels.size() != static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height) * 4)
    std::abort();
  return 0;
}

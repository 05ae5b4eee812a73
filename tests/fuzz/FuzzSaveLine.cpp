// The save line a player pastes: any text is either refused with a reason or
// read into entries that export to a line reading back as the same entries.
// The first bytes also drive the unpacker on its own, with a size of their
// choosing, since the line's checksum keeps most damaged data from reaching it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/store/PrefStore.h"
#include "engine/store/TextPacking.h"
#include "game/core/SaveLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reaper;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size >= 2) {
    const std::size_t claimed = (data[0] | (data[1] << 8)) * 4u;
    if (const auto out = TextPacking::LzUnpack(text.substr(2), claimed); out && out->size() != claimed) std::abort();
  }
  if (const auto bytes = TextPacking::Base64Decode(text); bytes && TextPacking::Base64Encode(*bytes).size() > size)
    std::abort();

  const SaveLine::Parsed parsed = SaveLine::Parse(text);
  if (parsed.Ok() == !parsed.error.empty()) std::abort();
  if (!parsed.Ok()) {
    if (!parsed.entries.empty()) std::abort();
    return 0;
  }
  PrefStore store;
  for (const SaveLine::Entry& e : parsed.entries) {
    if (e.kind == PrefKind::Int)
      store.SetInt(e.key, e.i);
    else if (e.kind == PrefKind::Float)
      store.SetFloat(e.key, e.f);
    else
      store.SetString(e.key, e.s);
  }
  const SaveLine::Parsed again = SaveLine::Parse(SaveLine::Export(store));
  if (!again.Ok() || again.entries != SaveLine::TravellingEntries(store)) std::abort();
  return 0;
}

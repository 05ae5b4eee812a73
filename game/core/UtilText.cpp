/*
 * Puts language texts and sprites on widgets and fills numbered placeholders in a format string.
 * The text setters store the key on the widget's LangProxy and then show what RefLanguage returns
 * for it. The sprite setters first ask LocalAssetMgr for the sprite and clear the widget when
 * there is none, so an old picture does not linger. A null widget ends each setter at once.
 */
#include "game/core/UtilText.h"

#include <cstdint>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LangProxy.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/RefLanguage.h"
#include "game/core/TableText.h"
#include "game/core/Util.h"

namespace reaper::Util {
namespace {

// Width and height from a PNG's header, or false when the file is not one.
bool PngSize(const std::string& resourcePath, int& width, int& height) {
  const auto file = Resources::Locate(resourcePath, {".png"});
  if (!file) return false;
  std::ifstream in(*file, std::ios::binary);
  unsigned char h[24] = {};
  // The first 24 bytes are enough: an 8-byte signature, the 8-byte head of the IHDR chunk, then
  // width and height of 4 bytes each. A shorter file fails the read.
  if (!in.read(reinterpret_cast<char*>(h), sizeof(h))) return false;
  if (h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
  // PNG stores numbers with the highest byte first, so 00 00 01 00 is 256. Each byte is widened to
  // unsigned before the shift, so a high top byte is not shifted into the sign of an int.
  auto be32 = [&](int at) {
    return static_cast<int>((std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) |
                            (std::uint32_t{h[at + 2]} << 8) | std::uint32_t{h[at + 3]});
  };
  width = be32(16);
  height = be32(20);
  // A size with its top bit set comes out negative as an int and is refused here along with zero.
  return width > 0 && height > 0;
}

}  // namespace

void SetText(Text* text, std::string_view str) {
  if (!text) return;
  // `str` may be the proxy's own key (a re-render), which the assignment below replaces.
  const std::string key(str);
  LangProxy* proxy = AddMissingComponent<LangProxy>(&text->GetGameObject());
  // Without a proxy the text is still shown, but no key is kept for it.
  if (proxy) {
    proxy->langKey = key;
    proxy->isDynamic = true;
  }
  text->SetText(RefLanguage::GetValue(key, false));
}

void SetTextFormat(Text* text, std::string_view str, const std::vector<std::string>& objs) {
  if (!text) return;
  // Both may be the proxy's own (a re-render), which the assignments below replace.
  const std::string key(str);
  const std::vector<std::string> args(objs);
  LangProxy* proxy = AddMissingComponent<LangProxy>(&text->GetGameObject());
  if (proxy) {
    proxy->langKey = key;
    proxy->langValue = args;
    proxy->isDynamic = true;
  }
  text->SetText(RefLanguage::GetValueParam(key, args));
}

void SetSprite(Image* image, std::string_view spriteName, std::string_view atlasName, bool setNative) {
  if (!image) return;
  const std::optional<std::string> path = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
  if (!path) {
    Log::Error("Sprite is null " + std::string(atlasName) + "/" + std::string(spriteName));
    image->ClearSprite();
    return;
  }
  image->SetSprite(std::string(atlasName), std::string(spriteName));
  int w = 0, h = 0;
  // The file is opened only when setNative asks for it; if its header can't be read, the image
  // keeps its present size.
  if (setNative && PngSize(*path, w, h))
    image->GetRectTransform().SetSizeDelta(Vec2(static_cast<float>(w), static_cast<float>(h)));
}

void SetSprite(SpriteRenderer* renderer, std::string_view spriteName, std::string_view atlasName) {
  if (!renderer) return;
  // Only the sprite's existence matters here; the path is not needed because the size is left
  // alone.
  if (!LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName)) {
    Log::Error("Sprite is null " + std::string(atlasName) + "/" + std::string(spriteName));
    renderer->ClearSprite();
    return;
  }
  renderer->SetSprite(atlasName, spriteName);
}

std::string FormatComposite(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Pairs are tested before single braces, and the extra ++i skips the second one. A lone "}"
    // falls through and is copied as it is.
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    const std::size_t close = format.find('}', i);
    // An opening brace that is never closed ends the scan, with the rest copied as written.
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    std::string_view inside = format.substr(i + 1, close - i - 1);
    // "{0:F2}" and "{0,5}" both leave "0"; with neither mark, find_first_of gives npos and the
    // whole text stays.
    inside = inside.substr(0, inside.find_first_of(",:"));  // alignment and format are not used
    const auto index = TableText::ParseInt(TableText::Trim(inside));
    // "{}" and "{name}" give no index, and a negative one is refused before the cast could make it
    // huge.
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < args.size()) {
      out += args[static_cast<std::size_t>(*index)];
    } else {
      Log::Error("FormatComposite: \"" + std::string(format) + "\" has no argument for " +
                 std::string(format.substr(i, close - i + 1)));
      out.append(format.substr(i, close - i + 1));
    }
    // Continue after the closing brace. Inserted arguments are not scanned again, so braces inside
    // them stay plain text.
    i = close;
  }
  return out;
}

}  // namespace reaper::Util

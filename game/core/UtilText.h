#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reaper {
class Text;
class Image;
class SpriteRenderer;
}  // namespace reaper

namespace reaper::Util {

// Shows the language text of `str` on the widget and keeps `str` on the
// widget's LangProxy (added when missing), so a language change re-renders
// it. Stored format arguments stay. Nothing happens without a widget.
void SetText(Text* text, std::string_view str);
// The same with `objs` as the format's arguments ({0}, {1}, ...), kept on the proxy.
void SetTextFormat(Text* text, std::string_view str, const std::vector<std::string>& objs);

// Shows the sprite "Atlas/{atlasName}/{spriteName}" on the image (none when
// missing, with a log line); with setNative the image takes the sprite's
// pixel size.
void SetSprite(Image* image, std::string_view spriteName, std::string_view atlasName, bool setNative = false);
// The same for a sprite drawn in the world; its size stays as it is.
void SetSprite(SpriteRenderer* renderer, std::string_view spriteName, std::string_view atlasName);

// "{0} of {1}" with the arguments in place; "{{" and "}}" are braces. A
// placeholder without an argument is logged and left as written.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

}  // namespace reaper::Util

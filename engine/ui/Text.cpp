/*
 * Holds a string and its text settings for a renderer, and fills them from a template on top of
 * what Graphic reads. The string changes only through SetText, so the version tells a renderer
 * when a cached layout is stale; the other settings do not raise it.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiJson.h"

namespace reaper {
namespace {
struct AnchorName {
  TextAnchor anchor;
  const char* name;
};
// Template spellings of the anchors. A new TextAnchor value needs a row here before ParseAnchor
// can find it.
constexpr AnchorName kAnchors[] = {
    {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
};
}  // namespace

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++textVersion_;
}

// The match is exact, including case, and `out` is written only when a name is found.
bool Text::ParseAnchor(const std::string& name, TextAnchor& out) {
  for (const AnchorName& a : kAnchors) {
    if (name == a.name) {
      out = a.anchor;
      return true;
    }
  }
  return false;
}

void Text::Read(const nlohmann::json& p) {
  Graphic::Read(p);
  std::string s;
  if (UiJson::ReadString(p, "text", s)) SetText(s);
  int size = fontSize_;
  UiJson::ReadInt(p, "fontSize", size);
  // The setter turns a size of zero or less into 1.
  SetFontSize(size);
  if (UiJson::ReadString(p, "alignment", s) && !ParseAnchor(s, alignment_))
    Log::Error("Text on " + GetGameObject().Name() + ": unknown alignment \"" + s + "\"; MiddleCenter used");
  UiJson::ReadBool(p, "bestFit", bestFit_);
  UiJson::ReadInt(p, "minSize", minSize_);
  UiJson::ReadInt(p, "maxSize", maxSize_);
  // The minimum is settled first because the maximum is then raised to it: 50 and 40 become 50 and
  // 50, and 0 and -5 become 1 and 1.
  if (minSize_ < 1) minSize_ = 1;
  if (maxSize_ < minSize_) maxSize_ = minSize_;
  UiJson::ReadFloat(p, "lineSpacing", lineSpacing_);
  if (UiJson::ReadString(p, "font", s)) {
    if (s == "display")
      face_ = Face::Display;
    else if (s == "body")
      face_ = Face::Body;
    else
      Log::Error("Text on " + GetGameObject().Name() + ": unknown font \"" + s + "\"; the body font is used");
  }
}

}  // namespace reaper

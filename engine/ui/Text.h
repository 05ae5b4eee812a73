#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace reaper {

// Where the lines sit in the rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A UTF-8 string drawn in the rectangle with the game's one font. Like every
// graphic it takes taps by default; a label inside a button passes its tap on
// to the button, a label meant to let taps through sets "raycastTarget": false.
//
// Template keys: those of Graphic, "text", "fontSize" (canvas units, > 0),
// "alignment" (a TextAnchor name), "bestFit" with "minSize" / "maxSize"
// (shrink to fit between them), "lineSpacing", "font" ("body", the default,
// or "display").
class Text final : public Graphic {
  REAPER_COMPONENT(Text)

  // Which typeface draws it: the plain one for reading, or the bold display
  // face for titles, prices and counts.
  enum class Face { Body, Display };
  Face GetFace() const { return face_; }
  void SetFace(Face f) { face_ = f; }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text);
  // Bumped on every change of the string, so a renderer can cache its layout.
  unsigned TextVersion() const { return textVersion_; }
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool v) { bestFit_ = v; }
  int MinSize() const { return minSize_; }
  int MaxSize() const { return maxSize_; }
  float LineSpacing() const { return lineSpacing_; }

  // The size best fit chose for the current string in a box of `width` x
  // `height`, remembered by the renderer so that an unchanged label is not
  // measured again every frame; false when not known for this string and box.
  bool FittedSize(float width, float height, int& size) const {
    if (fitVersion_ != textVersion_ + 1 || fitWidth_ != width || fitHeight_ != height || fitFace_ != face_ ||
        fitMin_ != minSize_ || fitMax_ != maxSize_)
      return false;
    size = fitSize_;
    return true;
  }
  void RememberFittedSize(float width, float height, int size) const {
    fitVersion_ = textVersion_ + 1;
    fitWidth_ = width;
    fitHeight_ = height;
    fitFace_ = face_;
    fitMin_ = minSize_;
    fitMax_ = maxSize_;
    fitSize_ = size;
  }

  void Read(const nlohmann::json& properties) override;

  static bool ParseAnchor(const std::string& name, TextAnchor& out);

 private:
  std::string text_;
  unsigned textVersion_ = 0;
  int fontSize_ = 28;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 40;
  float lineSpacing_ = 1.0f;
  Face face_ = Face::Body;
  mutable unsigned fitVersion_ = 0;  // textVersion_ + 1 of the remembered fit, 0 for none
  mutable float fitWidth_ = 0, fitHeight_ = 0;
  mutable Face fitFace_ = Face::Body;
  mutable int fitMin_ = 0, fitMax_ = 0, fitSize_ = 0;
};

}  // namespace reaper

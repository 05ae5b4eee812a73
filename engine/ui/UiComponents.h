#pragma once

namespace reaper {

// Registers RectTransform, Canvas, CanvasGroup, Image, Text, Button and
// GridLayoutGroup with the ComponentRegistry so templates can name them.
// Safe to call more than once.
void RegisterUiComponents();

}  // namespace reaper

#pragma once

#include <string>

namespace reaper::NumberText {

// The plain text of a number as the windows print values in their format
// texts: up to 15 significant digits for a double and 7 for a float, no
// trailing zeros, "." as the decimal point ("2", "1.5", "0.3", "1E+15").
std::string Default(double value);
std::string Default(float value);

}  // namespace reaper::NumberText

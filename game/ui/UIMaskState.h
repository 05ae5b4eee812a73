#pragma once

namespace reaper {

// A pooled mask is free (None) or lent to an open window (Use).
enum class UIMaskState { None = 0, Use = 1 };

}  // namespace reaper

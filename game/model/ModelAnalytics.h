#pragma once

#include <string_view>

namespace reaper::ModelAnalytics {

// Reports a purchase to the analytics facade (SDKBundle.TrackCustomEvent):
// `name` with the world index and the item's position counted from 1.
void Track(std::string_view name, int worldIndex, int itemNumber);
// The same with the number of levels one tap bought ("Buy_grave:1:3:10").
void TrackCount(std::string_view name, int worldIndex, int itemNumber, int count);

}  // namespace reaper::ModelAnalytics

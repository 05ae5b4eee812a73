/*
 * Forwards an event name to SDKBundle with its integers wrapped in a fixed order: world, item
 * number and, for TrackCount, the count last.
 */
#include "game/model/ModelAnalytics.h"

#include "game/core/MsgValue.h"
#include "game/services/SDKBundle.h"

namespace reaper::ModelAnalytics {

void Track(std::string_view name, int worldIndex, int itemNumber) {
  SDKBundle::TrackCustomEvent(name, {MsgValue(worldIndex), MsgValue(itemNumber)});
}

void TrackCount(std::string_view name, int worldIndex, int itemNumber, int count) {
  SDKBundle::TrackCustomEvent(name, {MsgValue(worldIndex), MsgValue(itemNumber), MsgValue(count)});
}

}  // namespace reaper::ModelAnalytics

/*
 * Sends both interstitial calls to AdManager unless an override is set; each call tests only its
 * own override.
 */
#include "game/model/ModelAds.h"

#include "game/services/AdManager.h"

namespace reaper {

bool ModelAds::IsInterstitialReady() { return readyOverride ? readyOverride() : AdManager::IsInterstitialADReady(); }

void ModelAds::ShowInterstitial() {
  if (showOverride)
    showOverride();
  else
    AdManager::ShowInterstitialAD();
}

}  // namespace reaper

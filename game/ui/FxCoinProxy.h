#pragma once

#include <string_view>

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace reaper {

class Image;

// One coin of a burst on the HUD: it scatters from its start point to a
// point on a circle around it, then flies to its target and goes back to
// the pool. Positions are world positions on the HUD's canvas; the radius
// and the speed are in HUD units (HudSpace).
class FxCoinProxy final : public Component {
  REAPER_COMPONENT(FxCoinProxy)

  static constexpr float kSpeed = 5.0f;  // HUD units per second to the target

  // Shows the sprite `iconStr` of the atlas "UI" and activates the coin.
  void SetData(std::string_view iconStr);
  void Spawn(Vec3 spawnPos, Vec3 targetPos, float radius, float size);
  // The flight to the target; only once the scatter has ended.
  void Collect();
  // Stops the coin and puts it back in the pool.
  void ClearData();

  // Seconds a coin takes for the scatter of `radius` and for a flight of
  // `canvasDistance` canvas units.
  static float ScatterSeconds(float radius);
  static float FlightSeconds(float canvasDistance);

  void OnDestroy() override;

  Image* imgCoin = nullptr;
  Vec3 spawnPos;
  Vec3 flyPos;
  Vec3 targetPos;
  Tween tweener;
  bool canCollect = false;
  float speed = kSpeed;
};

}  // namespace reaper

/*
 * Moves one pooled coin in two tweens that share a single `tweener`: a scatter, then a flight,
 * each started by the end of the step before. `SetData` makes the object visible, `Spawn` starts
 * the scatter, its completion unlocks `Collect`, and the end of the flight runs `ClearData`, which
 * recycles the object.
 */
#include "game/ui/FxCoinProxy.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/core/UtilText.h"
#include "game/ui/HudSpace.h"

namespace reaper {

float FxCoinProxy::ScatterSeconds(float radius) { return radius * 0.5f; }

// Time grows with distance, so coins fly at one speed: 625 canvas units are 5 HUD units and take 1
// second.
float FxCoinProxy::FlightSeconds(float canvasDistance) { return HudSpace::ToHud(canvasDistance) / kSpeed; }

void FxCoinProxy::SetData(std::string_view iconStr) {
  if (!imgCoin) imgCoin = GetGameObject().GetComponent<Image>();
  Util::SetSprite(imgCoin, iconStr, "UI");
  canCollect = false;
  GetGameObject().SetActive(true);
}

void FxCoinProxy::Spawn(Vec3 spawn, Vec3 target, float radius, float size) {
  Transform& t = GetTransform();
  t.SetPosition(spawn);
  spawnPos = spawn;
  targetPos = target;
  t.SetLocalScale(Vec3(size, size, size));
  // The angle is measured from straight up, turning towards negative x. With a radius of 0.75 the
  // coin lands 93.75 canvas units away, and 90 degrees puts it directly to the left.
  const float theta = static_cast<float>(ToolMgr::RangeWithMax(0, 360)) * 3.14159265358979f / 180.0f;
  const float r = HudSpace::ToCanvas(radius);
  flyPos = Vec3(spawn.x - r * std::sin(theta), spawn.y + r * std::cos(theta), spawn.z);
  tweener.Kill();
  tweener = Tweens::Move(t, flyPos, ScatterSeconds(radius));
  tweener.OnComplete([this] {
    canCollect = true;
    Collect();
  });
}

void FxCoinProxy::Collect() {
  if (!canCollect) return;
  // Cleared at once, so a further call during the flight returns early instead of restarting it.
  canCollect = false;
  tweener.Kill();
  Transform& t = GetTransform();
  const Vec3 d = targetPos - t.Position();
  const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  tweener = Tweens::Move(t, targetPos, FlightSeconds(distance));
  tweener.OnComplete([this] { ClearData(); });
}

void FxCoinProxy::ClearData() {
  tweener.Kill();
  canCollect = false;
  if (ObjectPool::HasInstance()) ObjectPool::Instance().Recycle(&GetGameObject(), false);
}

// The completion callbacks hold `this`, so no tween may outlive the component.
void FxCoinProxy::OnDestroy() { tweener.Kill(); }

}  // namespace reaper

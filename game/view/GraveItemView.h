#pragma once

#include <memory>

#include "engine/base/Vec3.h"
#include "engine/scene/GameObject.h"
#include "game/actors/ActorHooks.h"

namespace reaper {

class ClickTriggerProxy;
class GraveItemInfo;
class GraveUI;
class Image;
class ParticleSystem;
class Text;

// The scene view of one grave slot: the grave model with its step pieces,
// the "btnGrave" and "Add" tap targets that open the slot's panel, the unlock
// price, the production fill, the upgrade effect and the points where ghosts
// queue ("WaitPoint"), walk in ("IntoPoint") and vanish ("FXPoint"). Empty
// (never bound) while its slot is locked.
class GraveItemView : public IGraveSpot {
 public:
  GraveItemView();
  GraveItemView(const GraveItemView&) = delete;
  GraveItemView& operator=(const GraveItemView&) = delete;
  ~GraveItemView() override;

  void SetData(GameObject* go, GraveItemInfo* model);
  bool IsBound() const { return itemGO != nullptr; }
  void InitView();
  void RefreshUI();
  void RefreshStep(bool isInit);
  void RefreshCount(float progress);
  void Upgrade();
  void Unlock();
  void ClickUpgrade();
  void ClickUnlock();
  void DisableGraveUI();
  void RefreshDoubleGO();
  void EnableBat();
  void Clear();

  // IGraveSpot.
  Transform* GetPoint() override { return ViewTransform(itemGO); }
  Transform* GetWaitPoint() override { return ViewTransform(waitPoint); }
  Transform* GetIntoPoint() override { return ViewTransform(intoPoint); }
  Transform* GetFXPoint() override { return ViewTransform(fxPoint); }
  void CheckFirst(IGraveGhost* ghost) override;

  // Beside the queue's head, where the bat may hover.
  Vec3 GetBatPoint() const;
  GameObject* GetFirstBtn() const;
  GameObject* GetFirstUnlockBtn() const;

  GameObject* itemGO = nullptr;
  GameObject* unlockGO = nullptr;
  GraveItemInfo* info = nullptr;
  GameObject* fillGO = nullptr;
  Image* imgFill = nullptr;
  ClickTriggerProxy* btnUpgradeGrave = nullptr;
  GameObject* arrowGO = nullptr;
  std::unique_ptr<GraveUI> graveUI;
  GameObject* waitPoint = nullptr;
  GameObject* intoPoint = nullptr;
  GameObject* stepRoot = nullptr;
  ParticleSystem* upgradeFX = nullptr;
  ClickTriggerProxy* btnUnlockGrave = nullptr;
  Text* txtUnlockCost = nullptr;
  GameObject* tipGO = nullptr;
  GameObject* fxPoint = nullptr;

 private:
  static Transform* ViewTransform(GameObject* go) { return go ? &go->GetTransform() : nullptr; }
  void OpenPanel();
  bool registered_ = false;
};

}  // namespace reaper

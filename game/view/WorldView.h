#pragma once

#include <memory>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/scene/GameObject.h"

namespace reaper {

class BatProxy;
class Button;
class GraveItemView;
class GraveView;
class HouseView;
class NavMesh;
class WorldInfo;

// The scene view of the current world: splits the pooled world object into
// the grave row, the house row, the submit point and the bat, loads the
// navigation mesh baked from its walkable ground, and answers where things are.
class WorldView {
 public:
  WorldView();
  WorldView(const WorldView&) = delete;
  WorldView& operator=(const WorldView&) = delete;
  ~WorldView();

  void SetData(GameObject* world, WorldInfo* model);
  // Gives the world object back: its graves and buildings go to the pool
  // first, then the world itself; the views let go of the world's models.
  void Clear();
  void DisableAllUI();
  void RefreshDoubleGO();
  void UnlockHouse(int index);
  GameObject* GetGraveByIndex(int index) const;
  GraveItemView* GetWaitGrave(int index) const;
  void RefreshUI();
  // The world object the current tutorial step points at; nullptr for the
  // steps that point at a screen button or at nothing.
  GameObject* GetGuidePoint() const;
  GameObject* GetSubmitPoint() const { return submitPoint; }
  // What the camera frames when the tutorial ends: each grave that is not
  // locked and the first house's two buildings, foot and top of each; with
  // `queueHeads`, also where each of those graves' queue begins.
  void GetOverviewPoints(std::vector<Vec3>& out, bool queueHeads = false) const;
  // A floating panel (a grave's, the build's unlock page) is open with its
  // middle off the screen.
  bool OpenPanelOffScreen() const;
  void EnableBat();
  // The bat boost started (the bat goes to work) or ended (it flies home).
  void BatCheck(bool enable);
  // The gate to the other worlds shows once the world is complete (every
  // grave working, every house built), or while other worlds are open to go
  // back to.
  void RefreshGate();
  bool GateShown() const;
  void OnGateClick();
  // The mesh every agent of this world walks; nullptr until a world is bound.
  NavMesh* GetNavMesh() const { return navMesh_.get(); }

  GameObject* itemGO = nullptr;
  WorldInfo* info = nullptr;
  GameObject* submitPoint = nullptr;
  BatProxy* bat = nullptr;
  Vec3 defaultBatPos;
  Vec3 defaultBatEuler;
  std::unique_ptr<GraveView> graveView;
  std::unique_ptr<HouseView> houseView;
  GameObject* gateGO = nullptr;  // "WorldGate"
  Button* btnGate = nullptr;     // "WorldGate/uiGate/Canvas/Root/bg/btnGate"

 private:
  void LoadNavMesh();
  std::unique_ptr<NavMesh> navMesh_;
};

}  // namespace reaper

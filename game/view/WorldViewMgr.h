#pragma once

#include <memory>

#include "game/core/MsgValue.h"
#include "game/core/Singleton.h"

namespace reaper {

class GameObject;
class GraveItemView;
class WorldView;

// Owns the scene view of the current world (start-up step 20): takes the
// world object "World" + id from the pool, binds it to the world model, and
// forwards the few world-wide view events from the bus. Also answers the
// actors' and windows' questions about the world through their hooks.
class WorldViewMgr : public Singleton<WorldViewMgr> {
 public:
  WorldViewMgr();
  ~WorldViewMgr() override;

  void Init();
  void InitView();
  void InitMsg();
  void ClearMsg();
  void Clear() { ClearMsg(); }
  // A travel: the current world's scene object goes back to the pool.
  void ClearView();
  // Whether world `id` has its scene template (Prefab/World/World + id).
  static bool HasScene(int id);

  GameObject* GetGraveByIndex(int index) const;
  // nullptr for an index outside 0 to 9 (the crowded-grave query says -1
  // when no grave works) or a slot still locked.
  GraveItemView* GetWaitGrave(int index) const;
  GameObject* GetGuidePoint() const;
  GameObject* GetSubmitPoint() const;
  WorldView* View() const { return view.get(); }

  // Bus handlers.
  void DisableAllUI(MsgArgs args);
  void UseAD(MsgArgs args);
  void UnlockHouse(MsgArgs args);
  void GoldChange(MsgArgs args);
  void UnlockGrave(MsgArgs args);
  void UpgradeGrave(MsgArgs args);
  void SetGuide(MsgArgs args);

 private:
  void InstallHooks();
  std::unique_ptr<WorldView> view;
};

}  // namespace reaper

#pragma once

#include <array>
#include <memory>

#include "engine/scene/GameObject.h"
#include "game/view/GraveItemView.h"

namespace reaper {

class GraveInfo;

// The grave row of the world: one pooled grave object per slot that is for
// sale or working, placed at the row's "PointRoot" points and kept under
// "GraveRoot"; locked slots have no object at all.
class GraveView {
 public:
  static constexpr int kGraveCount = 10;

  GraveView();
  GraveView(const GraveView&) = delete;
  GraveView& operator=(const GraveView&) = delete;
  ~GraveView();

  void SetData(GameObject* row, GraveInfo* model);
  void SetView();
  void CreateGrave(int index);
  // The model's createGrave: slot `index` was bought, so slot index + 1 appears.
  void RefreshGrave(int index);
  void DisableAllGraveUI();
  void RefreshDoubleGO();
  void RefreshUI();
  void EnableBat();

  // The grave object of slot `index`; nullptr for a slot without one or an
  // index outside 0 to 9.
  GameObject* GetGraveByIndex(int index) const;
  // The view of slot `index`; nullptr outside 0 to 9 or while it is unbound.
  GraveItemView* GetWaitGrave(int index) const;
  GameObject* GetFirstGrave() const;
  GameObject* GetFirstBtn() const;
  GameObject* GetFirstUnlockBtn() const;

  // "grave_01" for slot 0 up to "grave_10" for slot 9.
  static std::string GraveName(int index);

  GameObject* itemGO = nullptr;
  GraveInfo* info = nullptr;
  GameObject* pointRoot = nullptr;
  GameObject* itemRoot = nullptr;
  std::array<std::unique_ptr<GraveItemView>, kGraveCount> viewList;

 private:
  bool NotLocked(int index) const;
  bool registered_ = false;
};

}  // namespace reaper

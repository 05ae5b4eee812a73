#pragma once

#include "engine/scene/GameObject.h"

namespace reaper {

class Animator;
class HouseItemInfo;

// One completed house: a left and a right building whose doors take turns
// to let a person out each time the house's release timer fires.
class HouseItemView {
 public:
  HouseItemView() = default;
  HouseItemView(const HouseItemView&) = delete;
  HouseItemView& operator=(const HouseItemView&) = delete;
  ~HouseItemView();

  void SetData(GameObject* left, GameObject* right, HouseItemInfo* model);
  bool IsBound() const { return houseL != nullptr || houseR != nullptr; }
  void InitShadow();
  // The model's createAction: open the next door and ask for a person there.
  void CreatePeople();

  GameObject* houseL = nullptr;
  GameObject* houseR = nullptr;
  HouseItemInfo* info = nullptr;
  GameObject* createPointL = nullptr;
  GameObject* createPointR = nullptr;
  GameObject* outPointL = nullptr;
  GameObject* outPointR = nullptr;
  bool isRight = false;  // the side whose door opens next; each start begins on the left
  Animator* doorAnimL = nullptr;
  Animator* doorAnimR = nullptr;

 private:
  void Unregister();
  bool registered_ = false;
};

}  // namespace reaper

#pragma once

#include <vector>

#include "engine/base/Vec3.h"
#include "engine/run/RoutineRunner.h"
#include "engine/tween/Tween.h"
#include "game/core/MsgValue.h"
#include "game/ui/FlyRewardType.h"

namespace reaper {

class Button;
class GameObject;
class Transform;

// The flying offer on the HUD: when the offer clock calls, an icon flies in
// from the side, swings between the two sides of the screen and, untapped,
// flies off again after 30 s. Tapped, it opens FlyRewardWindow. Positions
// are HUD points (HudSpace), turned into canvas positions when it moves.
class FlyRewardProxy {
 public:
  static constexpr float ANIM_TIME = 4.0f;
  static constexpr float WAIT_TIME = 3.0f;
  static constexpr float Z_POS = 99.0f;
  static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;
  static constexpr float ENTER_TIME = 2.0f;
  static constexpr int PATH_POINTS = 5;

  explicit FlyRewardProxy(GameObject* go);
  FlyRewardProxy(const FlyRewardProxy&) = delete;
  FlyRewardProxy& operator=(const FlyRewardProxy&) = delete;
  ~FlyRewardProxy();

  void OnOpen();
  void OnClose();
  void Update();

  // Bus handler of ShowFlyReward.
  void OnShowFlyReward(MsgArgs args);
  void Show();
  void Hide();
  void OnRewardClick();

  // The wandering path from `start` to `end` (HUD points): n points, the
  // first at 1.2 times the start's height, the inner ones wobbling around
  // it, the last one `end`.
  static std::vector<Vec3> GetMovePath(Vec3 start, Vec3 end, int n);

  GameObject* ItemGO = nullptr;
  Transform* Trans = nullptr;
  bool isStop = false;
  bool backNextFlag = false;
  int dir = 1;
  float startTime = 0.0f;
  Button* btnReward = nullptr;
  Vec3 spawnPos;
  Vec3 repePos;
  Vec3 offsetPos{0.0f, -1.0f, 0.0f};
  Tween moveTW;
  Tween repeTW;
  bool isRecycle = false;
  RoutineHandle coDelay;
  double reward = 0.0;
  FlyRewardType curRewardType = FlyRewardType::Coin;
  std::vector<Transform*> rewardModelList;
  std::vector<Vec3> posList;

 private:
  void ResetFlight();
  void RandomPos();
  void RepeMove();
  void StopAnim();
  void FlyOut();
  Routine WaitThenMove();
  Vec3 HudPosition() const;
  void FollowPath(const std::vector<Vec3>& hudPoints, float seconds, Tween& into);
  bool listening_ = false;
};

}  // namespace reaper

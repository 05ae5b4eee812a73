/*
 * Flies a reward icon over the HUD and turns a tap on it into FlyRewardWindow. ShowFlyReward leads
 * to Show, which starts the entry flight and picks the reward; after that RepeMove and
 * WaitThenMove call each other in turn until Update sees a press or the time runs out. The flight
 * lives in moveTW, repeTW and coDelay, and StopAnim has to clear all three before another flight
 * begins. An offer ends with HideFlyReward, which lets the offer clock count again.
 */
#include "game/ui/FlyRewardProxy.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/run/Input.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/CoDelegator.h"
#include "game/core/Send.h"
#include "game/model/ADMgr.h"
#include "game/model/WorldMgr.h"
#include "game/ui/FlyRewardWindow.h"
#include "game/ui/HudSpace.h"

namespace reaper {

FlyRewardProxy::FlyRewardProxy(GameObject* go) : ItemGO(go) {
  if (!go) {
    Log::Error("FlyRewardProxy: the HUD has no Root/FlyReward; no flying offers");
    return;
  }
  Trans = &go->GetTransform();
  if (Transform* b = Trans->Find("Button")) btnReward = b->GetGameObject().GetComponent<Button>();
  if (Transform* fly = Trans->Find("Button/fly"))
    for (int i = 0; i < fly->ChildCount(); ++i) rewardModelList.push_back(fly->GetChild(i));
  if (!btnReward) Log::Error("FlyRewardProxy: Root/FlyReward/Button missing; the offer cannot be tapped");
  // The anchors as designed, all moved down by offsetPos.
  spawnPos = Vec3(4.0f, 0.0f, Z_POS) + offsetPos;
  repePos = Vec3(2.0f, 3.0f, Z_POS) + offsetPos;
  // With the offset the anchors are (2, 2, 99), (0, -1, 100) and (2, -4, 99). repePos starts out
  // equal to the first, so the first draw looks for one of the other two.
  posList = {Vec3(2.0f, 3.0f, Z_POS) + offsetPos, Vec3(0.0f, 0.0f, Z_POS + 1.0f) + offsetPos,
             Vec3(2.0f, -3.0f, Z_POS) + offsetPos};
  go->SetActive(false);
}

FlyRewardProxy::~FlyRewardProxy() {
  StopAnim();
  if (listening_ && Send::HasInstance())
    Send::UnregisterMsg(SendType::ShowFlyReward, this, &FlyRewardProxy::OnShowFlyReward);
}

void FlyRewardProxy::OnOpen() {
  if (!ItemGO) return;
  ItemGO->SetActive(false);
  if (btnReward) btnReward->AddListener(this, &FlyRewardProxy::OnRewardClick);
  if (!listening_) Send::RegisterMsg(SendType::ShowFlyReward, this, &FlyRewardProxy::OnShowFlyReward);
  listening_ = true;
}

void FlyRewardProxy::OnClose() {
  if (!ItemGO) return;
  // Read before the item is hidden, as it decides whether HideFlyReward is owed below.
  const bool wasOut = ItemGO->ActiveSelf();
  StopAnim();
  ItemGO->SetActive(false);
  if (btnReward) btnReward->RemoveListener(this, &FlyRewardProxy::OnRewardClick);
  if (listening_) Send::UnregisterMsg(SendType::ShowFlyReward, this, &FlyRewardProxy::OnShowFlyReward);
  listening_ = false;
  // An offer that goes with the HUD is gone: let the clock count again.
  if (wasOut) Send::SendMsg(SendType::HideFlyReward, Send::Empty());
}

void FlyRewardProxy::OnShowFlyReward(MsgArgs) {
  isRecycle = false;
  Show();
}

void FlyRewardProxy::Show() {
  if (!ItemGO) return;
  ResetFlight();
  const double income = WorldMgr::Instance().SecondIncome;
  if (income <= 0.0) {
    // Nothing to offer yet; the clock starts over rather than stopping for good.
    StopAnim();
    Send::SendMsg(SendType::HideFlyReward, Send::Empty());
    return;
  }
  // Coin is always on offer, and a boost already running is left out. With speed in use and double
  // gain free, the list is Coin and DoubleGain, and the draw is between indexes 0 and 1.
  FlyRewardType candidates[3];
  int count = 0;
  candidates[count++] = FlyRewardType::Coin;
  if (!ADMgr::Instance().speedInUse()) candidates[count++] = FlyRewardType::Boost;
  if (!ADMgr::Instance().doubleGainInUse()) candidates[count++] = FlyRewardType::DoubleGain;
  curRewardType = candidates[Random::Global().Range(0, count)];
  const char* icon = "Bonus_3";
  switch (curRewardType) {
    case FlyRewardType::Coin:
      // Three minutes of income, fixed when the offer appears: 10 a second gives 1800, even if the
      // income changes before the tap.
      reward = income * 180.0;
      icon = "Bonus_3";
      break;
    case FlyRewardType::Boost:
      icon = "Bonus_2";
      break;
    case FlyRewardType::DoubleGain:
      icon = "Bonus_1";
      break;
  }
  for (Transform* model : rewardModelList) model->GetGameObject().SetActive(model->GetGameObject().Name() == icon);
  ItemGO->SetActive(true);
}

void FlyRewardProxy::ResetFlight() {
  StopAnim();
  RandomPos();
  isRecycle = false;
  Trans->SetPosition(HudSpace::ToWorld(spawnPos, Trans));
  // The 30 seconds count from here, so they include the 2 seconds of the entry flight.
  startTime = static_cast<float>(Time::Now());
  dir = 1;
  moveTW = Tweens::Move(*Trans, HudSpace::ToWorld(repePos, Trans), ENTER_TIME).SetEase(Ease::InOutQuad);
  moveTW.OnComplete([this] { RepeMove(); });
}

void FlyRewardProxy::RandomPos() {
  // Any anchor but the current one.
  Vec3 next = repePos;
  // The bound keeps an unlucky run of equal draws from looping on; after 16 of them the anchor
  // stays as it was.
  for (int guard = 0; guard < 16 && next == repePos; ++guard)
    next = posList[static_cast<std::size_t>(Random::Global().Range(0, static_cast<int>(posList.size())))];
  repePos = next;
}

void FlyRewardProxy::RepeMove() {
  RandomPos();
  // Flipping the sign sends each leg to the other side: after the entry dir becomes -1, so the
  // anchor (2, -4) is flown to as (-2, -4). The middle anchor has x 0 and is the same for both.
  dir = -dir;
  FollowPath(GetMovePath(HudPosition(), Vec3(repePos.x * static_cast<float>(dir), repePos.y, repePos.z), PATH_POINTS),
             ANIM_TIME, repeTW);
  // Attached after FollowPath, which puts a new tween into repeTW.
  repeTW.OnComplete([this] { coDelay = CoDelegator::StartRoutine(WaitThenMove()); });
}

Routine FlyRewardProxy::WaitThenMove() {
  co_await WaitForSeconds(WAIT_TIME);
  // The wait is over, so the handle is dropped before the next leg; a later StopAnim must not try
  // to stop a routine that has run out.
  coDelay = RoutineHandle{};
  RepeMove();
}

void FlyRewardProxy::StopAnim() {
  // Each of the three would start the next leg when it ends, so stopping only some of them would
  // leave the flight going.
  moveTW.Kill();
  repeTW.Kill();
  if (coDelay) CoDelegator::StopRoutine(coDelay);
  coDelay = RoutineHandle{};
}

void FlyRewardProxy::Update() {
  if (!ItemGO || !ItemGO->ActiveSelf()) return;
  // Caught on the press: the icon keeps flying while the finger is down, and
  // waiting for the release over it would lose the taps it flew away from.
  const UiEventSystem* ui = UiEventSystem::Current();
  if (Input::PointerDown() && btnReward && ui && ui->PressedButton() == btnReward && btnReward->IsInteractable()) {
    Button::GiveClickFeedback();
    OnRewardClick();
    return;
  }
  // Without this flag the exit flight would start afresh on every frame. The press is checked
  // above it, so the icon can still be caught while it leaves.
  if (isRecycle) return;
  if (static_cast<float>(Time::Now()) - startTime < REWARD_DISAPPEAR_TIME) return;
  isRecycle = true;
  FlyOut();
}

void FlyRewardProxy::FlyOut() {
  StopAnim();
  FollowPath(
      GetMovePath(HudPosition(), Vec3(spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z), PATH_POINTS),
      ENTER_TIME, repeTW);
  repeTW.OnComplete([this] { Hide(); });
}

void FlyRewardProxy::Hide() {
  Send::SendMsg(SendType::HideFlyReward, Send::Empty());
  StopAnim();
  if (ItemGO) ItemGO->SetActive(false);
}

void FlyRewardProxy::OnRewardClick() {
  // Copied before Hide sends its message, so no handler of it can change the offer the player
  // tapped.
  const FlyRewardType type = curRewardType;
  const double cash = reward;
  Hide();
  FlyRewardWindow::OpenWindow(type, cash);
}

Vec3 FlyRewardProxy::HudPosition() const {
  Vec3 p = HudSpace::FromWorld(Trans->Position(), Trans);
  // The depth is reset because the middle anchor lies one unit deeper than the others.
  p.z = Z_POS;
  return p;
}

void FlyRewardProxy::FollowPath(const std::vector<Vec3>& hudPoints, float seconds, Tween& into) {
  std::vector<Vec3> world;
  world.reserve(hudPoints.size());
  for (const Vec3& p : hudPoints) world.push_back(HudSpace::ToWorld(p, Trans));
  into = Tweens::Path(*Trans, world, seconds).SetEase(Ease::InOutQuad);
}

std::vector<Vec3> FlyRewardProxy::GetMovePath(Vec3 start, Vec3 end, int n) {
  std::vector<Vec3> points;
  if (n < 2) {
    points.push_back(end);
    return points;
  }
  points.reserve(static_cast<std::size_t>(n));
  const float baseY = start.y * 1.2f;
  points.emplace_back(start.x, baseY, start.z);
  // Dividing by n and not n - 1 makes the last stretch longer. From (2, 2) to (-2, -4) with 5
  // points the step is -0.8 and the base height 2.4: x runs 2, 1.2, 0.4, -0.4, and then the end
  // replaces the fifth point, so the whole drop falls in the last stretch.
  const float step = (end.x - start.x) / static_cast<float>(n);
  for (int i = 1; i < n; ++i) {
    // Odd points lie above the base height and even ones below it, which gives the up and down of
    // the flight.
    const float wobble = (i % 2 == 1) ? Random::Global().Range(0.05f, 0.15f) : Random::Global().Range(-0.15f, -0.05f);
    points.emplace_back(points.back().x + step, baseY + wobble, Z_POS);
  }
  points.back() = end;
  return points;
}

}  // namespace reaper

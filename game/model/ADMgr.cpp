/*
 * Runs three timed boosts and the gate in front of interstitial advertisements. A UseAD message
 * starts or stops a boost, finding its fields through Flag and Timer; Update then takes the frame
 * time off each running boost and broadcasts what is left. The gate opens once enough play time
 * has gathered, and from then on TryInterAD may show an interstitial. Init picks the gate's wait
 * and registers the handlers, which ClearMsg takes off again.
 */
#include "game/model/ADMgr.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/run/Time.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveRequest.h"
#include "game/core/Send.h"
#include "game/model/ModelAds.h"

namespace reaper {

void ADMgr::Init() {
  batTimer = doubleGainTimer = speedTimer = AD_DURATION;
  doubleGainInUse_ = speedInUse_ = batInUse_ = false;
  m_isFirstGame = LocalSave::GetBool(IS_FIRST_GAME, true);
  canInterAD_ = false;
  canInterADTimer = 0.0f;
  // Chosen before the flag is cleared below: SetIsFirstGame also changes the member, so picking
  // afterwards would give the first run 60 s as well.
  interDuration = m_isFirstGame ? FIRST_CAN_INTER_AD_DURATION : NORMAL_CAN_INTER_AD_DURATION;
  if (m_isFirstGame) SetIsFirstGame(false);  // every later start waits only 60 s
  InitMsg();
}

void ADMgr::InitMsg() {
  Send::RegisterMsg(SendType::UseAD, this, &ADMgr::UseAD);
  Send::RegisterMsg(SendType::ChangeWorld, this, &ADMgr::ChangeWorld);
  Send::RegisterMsg(SendType::TryInterAD, this, &ADMgr::TryInterAD);
}

void ADMgr::ClearMsg() {
  Send::UnregisterMsg(SendType::UseAD, this, &ADMgr::UseAD);
  Send::UnregisterMsg(SendType::ChangeWorld, this, &ADMgr::ChangeWorld);
  Send::UnregisterMsg(SendType::TryInterAD, this, &ADMgr::TryInterAD);
}

void ADMgr::SetIsFirstGame(bool value) {
  m_isFirstGame = value;
  LocalSave::SetBool(IS_FIRST_GAME, value);
}

void ADMgr::Update() {
  UpdateCanInter();
  UpdateCount();
}

void ADMgr::UpdateCanInter() {
  if (canInterAD_) return;  // open for the rest of the run; the service keeps its own interval
  canInterADTimer += Time::DeltaTime();
  if (canInterADTimer >= interDuration) {
    canInterADTimer = 0.0f;
    canInterAD_ = true;
  }
}

void ADMgr::UpdateCount() {
  CountDown(ADType::DoubleGain, doubleGainInUse_, doubleGainTimer);
  CountDown(ADType::Speed, speedInUse_, speedTimer);
  CountDown(ADType::Bat, batInUse_, batTimer);
}

// The references point at the boost's own members, so the changes land there. At expiry the flag
// and timer are set before UseAD goes out, and this class's own handler for that message writes
// the same two values again.
void ADMgr::CountDown(ADType type, bool& inUse, float& timer) {
  if (!inUse) return;
  timer -= Time::DeltaTime();
  if (timer <= 0.0f) {
    timer = 0.0f;
    inUse = false;
    Send::SendMsg(SendType::UseAD, {MsgValue(false), MsgValue(type)});
  }
  // Reached on the expiring frame too, so listeners get a last count for the boost that has just
  // ended.
  Send::SendMsg(SendType::RefreshADCount, {MsgValue(type), MsgValue(timer)});
}

// Null for a value outside the enum, which is possible because UseAD takes its type from a
// message.
bool* ADMgr::Flag(ADType type) {
  switch (type) {
    case ADType::DoubleGain:
      return &doubleGainInUse_;
    case ADType::Speed:
      return &speedInUse_;
    case ADType::Bat:
      return &batInUse_;
  }
  return nullptr;
}

float* ADMgr::Timer(ADType type) {
  switch (type) {
    case ADType::DoubleGain:
      return &doubleGainTimer;
    case ADType::Speed:
      return &speedTimer;
    case ADType::Bat:
      return &batTimer;
  }
  return nullptr;
}

bool ADMgr::InUse(ADType type) const {
  // Flag is not const because UseAD writes through its result; here the pointer is only read.
  bool* flag = const_cast<ADMgr*>(this)->Flag(type);
  return flag && *flag;
}

float ADMgr::TimeLeft(ADType type) const {
  float* timer = const_cast<ADMgr*>(this)->Timer(type);
  return timer ? *timer : 0.0f;
}

void ADMgr::UseAD(MsgArgs args) {
  if (args.size() < 2) {
    Log::Error("ADMgr: UseAD needs [bool start, ADType]; got " + std::to_string(args.size()) + " values; ignored");
    return;
  }
  const bool start = args[0].AsBool();
  const ADType type = args[1].AsEnum<ADType>();
  bool* flag = Flag(type);
  float* timer = Timer(type);
  if (!flag || !timer) {
    Log::Error("ADMgr: UseAD for unknown boost " + std::to_string(static_cast<int>(type)) + "; ignored");
    return;
  }
  *flag = start;
  *timer = start ? AD_DURATION : 0.0f;  // a boost started again runs a full 300 s, it does not add up
  // Only a start asks for a save; the expiry sent by CountDown passes here with start false.
  if (start) SaveRequest::Now(SaveReason::Reward);
}

void ADMgr::TryInterAD(MsgArgs) {
  if (canInterAD_ && ModelAds::IsInterstitialReady()) ModelAds::ShowInterstitial();
}

void ADMgr::ChangeWorld(MsgArgs) {
  // Drops the boosts without sending UseAD or RefreshADCount, and leaves the interstitial gate as
  // it is.
  doubleGainInUse_ = speedInUse_ = batInUse_ = false;
  doubleGainTimer = speedTimer = batTimer = AD_DURATION;
}

}  // namespace reaper

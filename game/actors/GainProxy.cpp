#include "game/actors/GainProxy.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/run/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"
#include "game/actors/GainPopupStack.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/model/ADMgr.h"

namespace reaper {

namespace {
// The text stays fully visible for this share of the rise, then fades out.
constexpr float kFadeStart = 0.6f;
}  // namespace

void GainProxy::Read(const nlohmann::json& properties) {
  Component::Read(properties);
  UiJson::ReadFloat(properties, "rise", rise_);
  UiJson::ReadFloat(properties, "seconds", seconds_);
  if (!(seconds_ > 0.0f)) seconds_ = 1.0f;
}

void GainProxy::Awake() {
  txtGain = GetGameObject().GetComponentInChildren<Text>(true);
  if (!txtGain) Log::Warning("GainProxy: " + GetGameObject().Name() + " has no text to show the gain on");
  // The first child carries the text and its animator; it rises inside the
  // pop-up, so wherever the ghost places the pop-up the rise starts there.
  Transform& self = GetTransform();
  riser_ = self.ChildCount() > 0 ? self.GetChild(0) : &self;
}

namespace {
// The pop-ups now rising: at most one per grave and stack line.
std::vector<GainProxy*>& Live() {
  static std::vector<GainProxy*> live = [] {
    std::vector<GainProxy*> v;
    v.reserve(64);
    return v;
  }();
  return live;
}
}  // namespace

void GainProxy::RecycleAll() {
  // Recycling switches a pop-up off, which takes it off the list.
  while (!Live().empty()) {
    GainProxy* p = Live().back();
    const std::size_t before = Live().size();
    ObjectPool::Instance().Recycle(&p->GetGameObject(), true);
    if (Live().size() == before) Live().pop_back();
  }
}

std::size_t GainProxy::LiveCount() { return Live().size(); }

GainProxy::~GainProxy() {
  if (auto it = std::find(Live().begin(), Live().end(), this); it != Live().end()) Live().erase(it);
}

void GainProxy::OnEnable() {
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
  if (!riser_ || riser_ == &GetTransform()) return;
  Tweens::Kill(riser_);
  riser_->SetLocalPosition(Vec3::Zero());
  // A steady rise: pop-ups placed clear of each other stay clear (GainPopupStack).
  Tweens::LocalMove(*riser_, {0.0f, rise_, 0.0f}, seconds_).SetEase(Ease::Linear);
  if (txtGain) {
    Tweens::Kill(static_cast<const Graphic*>(txtGain));
    txtGain->SetAlpha(1.0f);
    txtGain->DoFade(0.0f, seconds_ * (1.0f - kFadeStart)).SetDelay(seconds_ * kFadeStart);
  }
}

void GainProxy::OnDisable() {
  if (auto it = std::find(Live().begin(), Live().end(), this); it != Live().end()) Live().erase(it);
  if (riser_ && riser_ != &GetTransform()) Tweens::Kill(riser_);
  if (txtGain) Tweens::Kill(static_cast<const Graphic*>(txtGain));
}

std::string GainProxy::GainText(double money, bool doubled) {
  std::string s = "+" + ToolMgr::ACNum(money, false, 3);
  if (doubled) s += "X2";
  return s;
}

GainProxy* GainProxy::Spawn(const void* source, Vec3 at, double money) {
  GameObject* pop = ObjectPool::Instance().Get("Particle", "FxEarn", false);
  if (!pop) return nullptr;
  auto* gain = pop->GetComponent<GainProxy>();
  const float rise = gain ? gain->rise_ : 1.5f;
  const float seconds = gain ? gain->seconds_ : 1.0f;
  // The text faces the camera, which looks down on it: a step up the world
  // shows shorter than the step, so stacked lines stand that much further apart.
  const Camera* camera = Camera::Main();
  const float upright = camera ? Vec3::Dot(camera->GetTransform().Up(), Vec3::Up()) : 1.0f;
  const float line = kLine / std::max(upright, 0.3f);
  const float lift = GainPopupStack::Instance().Lift(source, Time::Now(), line, rise / seconds, seconds);
  pop->GetTransform().SetPosition(at + Vec3{0.0f, lift, 0.0f});
  if (gain) gain->SetText(money);
  return gain;
}

void GainProxy::SetText(double money) {
  if (txtGain) txtGain->SetText(GainText(money, ADMgr::Instance().doubleGainInUse()));
}

}  // namespace reaper

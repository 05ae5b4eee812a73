#include "game/play/StateHash.h"

#include <cmath>
#include <cstring>

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/CurrencyMgr.h"
#include "game/model/ADMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/UpgradeMgr.h"
#include "game/model/WorldMgr.h"

namespace reaper {
namespace {

// Characters and effects own their scene object through a "...Proxy"
// component (people, reapers, ghosts, the bat). Found by type name, the hash
// needs none of their headers.
bool IsCharacter(const GameObject& object) {
  for (const auto& c : object.Components()) {
    const std::string_view name = c->TypeName();
    // Tap targets, translated labels and the HUD's flying coins are no
    // characters; the labels sit where the UI layout (run only when drawing)
    // puts them, so a headless replay would not match an offscreen run.
    if (name == "ClickTriggerProxy" || name == "LangProxy" || name == "FxCoinProxy") continue;
    if (name.size() > 5 && name.substr(name.size() - 5) == "Proxy") return true;
  }
  return false;
}

void AddCharacters(StateHash& h, const Transform& t) {
  const GameObject& object = t.GetGameObject();
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  if (IsCharacter(object)) {
    const Vec3 p = t.Position();
    h.AddText(object.Name());
    h.AddInt(StateHash::Centimetres(p.x));
    h.AddInt(StateHash::Centimetres(p.y));
    h.AddInt(StateHash::Centimetres(p.z));
  }
  for (int i = 0; i < t.ChildCount(); ++i) AddCharacters(h, *t.GetChild(i));
}

}  // namespace

void StateHash::Add(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    hash_ ^= (value >> (8 * i)) & 0xffu;
    hash_ *= 1099511628211ull;
  }
}

void StateHash::AddDouble(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Add(bits);
}

void StateHash::AddFloat(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Add(bits);
}

void StateHash::AddText(std::string_view text) {
  Add(text.size());
  for (char c : text) {
    hash_ ^= static_cast<unsigned char>(c);
    hash_ *= 1099511628211ull;
  }
}

std::int64_t StateHash::Centimetres(float metres) {
  if (!std::isfinite(metres)) return INT64_MIN;
  return std::llround(static_cast<double>(metres) * 100.0);
}

std::uint64_t StateHash::OfGame(const Scene& scene) {
  if (!CurrencyMgr::HasInstance() || !WorldMgr::HasInstance()) return 0;
  StateHash h;
  h.AddDouble(CurrencyMgr::Instance().Gold());
  const WorldMgr& worlds = WorldMgr::Instance();
  h.AddInt(worlds.GetCurWorldID());
  for (const auto& [id, world] : worlds.WorldDic()) {
    h.AddInt(id);
    for (const auto& g : world->graveInfo->InfoList()) {
      h.AddInt(static_cast<int>(g->GetUnlockState()));
      h.AddInt(g->GetLevel());
      h.AddInt(g->GetPrestigeLv());
      h.AddInt(g->GetWaitCount());
      h.AddFloat(g->enterTimer);
    }
    for (const auto& house : world->houseInfo->InfoList()) {
      h.AddInt(static_cast<int>(house->GetState()));
      h.AddFloat(house->GetUnlockLeft());
    }
  }
  if (UpgradeMgr::HasInstance())
    for (const auto& [id, list] : UpgradeMgr::Instance().InfoDic())
      for (const auto& u : list) h.AddInt(u->GetLevel());
  if (GuideMgr::HasInstance()) {
    h.AddInt(GuideMgr::Instance().IsGuide());
    h.AddInt(static_cast<int>(GuideMgr::Instance().CurGuideType()));
  }
  if (ADMgr::HasInstance()) {
    const ADMgr& ads = ADMgr::Instance();
    for (ADType type : {ADType::DoubleGain, ADType::Speed, ADType::Bat}) {
      h.AddInt(ads.InUse(type));
      h.AddFloat(ads.TimeLeft(type));
    }
  }
  // Where the camera looks decides what a tap hits.
  if (const Camera* camera = Camera::Main()) {
    const Vec3 p = camera->GetTransform().Position();
    h.AddInt(Centimetres(p.x));
    h.AddInt(Centimetres(p.y));
    h.AddInt(Centimetres(p.z));
    h.AddFloat(camera->FieldOfView());
  }
  for (const auto& root : scene.Roots()) AddCharacters(h, root->GetTransform());
  return h.Value();
}

}  // namespace reaper

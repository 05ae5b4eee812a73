#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/base/SmallVector.h"
#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonNumber.h"

namespace reaper {
namespace {
constexpr std::size_t kMaxPool = 10000;
// Each system draws from its own generator, so effects never shift the
// game's random sequence; the seeds are handed out in creation order.
std::uint64_t g_nextSeed = 0x5eed;

bool ReadRange(const nlohmann::json& p, const char* key, ParticleSystem::Range& out) {
  auto it = p.find(key);
  if (it == p.end()) return false;
  if (it->is_number()) {
    out = {JsonNumber::ToFloat(*it), JsonNumber::ToFloat(*it)};
    return true;
  }
  if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
    out = {JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1])};
    if (out.min > out.max) std::swap(out.min, out.max);
    return true;
  }
  Log::Warning(std::string("ParticleSystem: \"") + key +
               "\" must be a number or [min, max]; keeping the current value");
  return false;
}

bool ReadColor(const nlohmann::json& p, const char* key, Color& out) {
  auto it = p.find(key);
  if (it == p.end()) return false;
  if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
    bool numbers = true;
    for (const auto& e : *it) numbers = numbers && e.is_number();
    if (numbers) {
      out = {JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2]),
             it->size() == 4 ? JsonNumber::ToFloat((*it)[3]) : 1.0f};
      return true;
    }
  }
  Log::Warning(std::string("ParticleSystem: \"") + key + "\" must be [r, g, b] or [r, g, b, a]");
  return false;
}
}  // namespace

ParticleSystem::ParticleSystem() : random_(g_nextSeed++) { pool_.resize(100); }

ParticleSystem::Range ParticleSystem::Sane(Range r, float floor) {
  r.min = std::max(r.min, floor);
  r.max = std::max(r.max, r.min);
  return r;
}

float ParticleSystem::Draw(Range r) { return r.min == r.max ? r.min : random_.Range(r.min, r.max); }

void ParticleSystem::SetBursts(std::vector<Burst> bursts) {
  bursts_.clear();
  for (const Burst& b : bursts)
    if (b.time >= 0 && b.count > 0) bursts_.push_back(b);
  std::stable_sort(bursts_.begin(), bursts_.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::SetMaxParticles(std::size_t count) {
  count = std::clamp<std::size_t>(count, 1, kMaxPool);
  pool_.resize(count);
  count_ = std::min(count_, count);
}

void ParticleSystem::Play() {
  if (emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0;
  runStarted_ = false;
  emitCarry_ = 0;
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Restart() {
  Clear();
  playing_ = false;
  emitting_ = false;
  Play();
}

void ParticleSystem::Emit(int count) {
  if (count <= 0 || count_ >= pool_.size()) return;
  if (!Engine::Drawing()) {
    const Vec3 origin = GetTransform().Position();
    for (int i = 0; i < count && count_ < pool_.size(); ++i) EmitUnseen(origin);
    return;
  }
  // The cone's frame is the same for every particle of this call: its axis
  // in the world and two unit vectors across it, `side` and `across`
  // (= side x axis).
  const Transform& t = GetTransform();
  const Vec3 axis = t.TransformDirection(direction_).Normalized();
  const Vec3 helper = std::abs(axis.y) < 0.99f ? Vec3::Up() : Vec3::Right();
  const Vec3 side = Vec3::Cross(helper, axis).Normalized();
  const Vec3 across = Vec3::Cross(side, axis);
  const Vec3 origin = t.Position();
  for (int i = 0; i < count && count_ < pool_.size(); ++i) EmitOne(origin, axis, side, across);
}

void ParticleSystem::EmitOne(Vec3 origin, Vec3 axis, Vec3 side, Vec3 across) {
  Particle& p = pool_[count_++];
  // A direction inside the cone: tilted away from the axis by up to `spread`
  // degrees (about `side`, which takes the axis towards `across`), then
  // turned by a random angle around the axis (which takes `across` towards
  // `side`). Both turns written out: the tilted axis is
  // axis cos(tilt) + across sin(tilt), and turning it leaves its part along
  // the axis alone.
  const float tilt = random_.Range(0.0f, spread_) * Mathf::kDeg2Rad;
  const float turn = random_.Range(0.0f, 360.0f) * Mathf::kDeg2Rad;
  const float sinTilt = std::sin(tilt);
  const Vec3 dir = axis * std::cos(tilt) + (across * std::cos(turn) + side * std::sin(turn)) * sinTilt;
  Vec3 offset;
  if (radius_ > 0) {
    offset = Vec3{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
    offset = offset.Normalized() * (radius_ * random_.Value());
  }
  p.position = origin + offset;
  p.velocity = dir * Draw(speed_);
  p.age = 0;
  p.lifetime = Draw(lifetime_);
  p.startSize = Draw(size_);
  p.size = p.startSize;
  p.color = flash_ > 0 ? Color{1.0f, 1.0f, 1.0f, startColor_.a} : startColor_;
}

void ParticleSystem::EmitUnseen(Vec3 origin) {
  // The same draws in the same order as EmitOne, so the lifetimes (and with
  // them the frame the effect stops on) come out as in a drawn frame; the
  // direction and the offset that nobody sees are not worked out.
  Particle& p = pool_[count_++];
  (void)random_.Range(0.0f, spread_);  // tilt
  (void)random_.Range(0.0f, 360.0f);   // turn
  if (radius_ > 0) {
    for (int axis = 0; axis < 3; ++axis) (void)random_.Range(-1.0f, 1.0f);
    (void)random_.Value();
  }
  p.position = origin;
  p.velocity = {};
  (void)Draw(speed_);
  p.age = 0;
  p.lifetime = Draw(lifetime_);
  p.startSize = Draw(size_);
  p.size = p.startSize;
  p.color = flash_ > 0 ? Color{1.0f, 1.0f, 1.0f, startColor_.a} : startColor_;
}

void ParticleSystem::RunEmission(float from, float to) {
  // Bursts whose time falls in (from, to]; the first step of a run also
  // takes the bursts at 0.
  for (const Burst& b : bursts_) {
    const bool due = runStarted_ ? (b.time > from && b.time <= to) : (b.time >= from && b.time <= to);
    if (due) Emit(b.count);
  }
  runStarted_ = true;
  emitCarry_ += rate_ * (to - from);
  // What the pool cannot take is dropped: a huge rate fills it in one step
  // instead of overflowing the count (and an int cast of 1e20 is undefined).
  const std::size_t room = pool_.size() - count_;
  if (!(emitCarry_ < static_cast<float>(room))) {
    Emit(static_cast<int>(room));
    emitCarry_ = 0;
    return;
  }
  const int n = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(n);
  Emit(n);
}

void ParticleSystem::Tick(float dt) {
  // Nothing alive, nothing to emit and no stop left to report: an effect
  // waiting in the pool or finished.
  if (count_ == 0 && !emitting_ && !playing_) return;
  if (dt < 0) dt = 0;
  // Age and move the live particles; the dead are swapped out. The
  // tolerance keeps a 1.5 s particle at 90 steps of 1/60 s despite the
  // rounding of the sum. Where they are, how big and in what colour only
  // shows in a drawn frame; their ages (which decide when the effect stops)
  // run either way.
  const bool drawn = Engine::Drawing();
  const Vec3 pull{0, -gravity_ * dt, 0};
  const Color endColor = endColorSet_ ? endColor_ : startColor_;
  for (std::size_t i = 0; i < count_;) {
    Particle& p = pool_[i];
    p.age += dt;
    if (p.age >= p.lifetime - 1e-5f) {
      p = pool_[--count_];
      continue;
    }
    if (drawn) {
      p.velocity += pull;
      p.position += p.velocity * dt;
      const float k = p.age / p.lifetime;
      p.size = p.startSize * Mathf::LerpUnclamped(1.0f, endSize_, k);
      p.color = Color::Lerp(startColor_, endColor, k);
      if (p.age < flash_) p.color = Color{1.0f, 1.0f, 1.0f, p.color.a};
    }
    ++i;
  }

  if (emitting_) {
    float remaining = dt;
    // A loop may wrap more than once in a long step; each wrap restarts the bursts.
    for (int guard = 0; guard < 16 && emitting_; ++guard) {
      const float end = time_ + remaining;
      // Within a microsecond of the end counts as the end: sixty steps of
      // 1/60 s finish a one-second run on the sixtieth frame.
      if (end < duration_ - 1e-6f) {
        RunEmission(time_, end);
        time_ = end;
        break;
      }
      RunEmission(time_, duration_);
      remaining = end - duration_;
      if (!looping_) {
        time_ = duration_;
        emitting_ = false;
        break;
      }
      time_ = 0;
      runStarted_ = false;
      if (remaining <= 0) break;
    }
  }

  if (playing_ && !emitting_ && count_ == 0) {
    playing_ = false;
    NotifyStopped();
  }
}

void ParticleSystem::NotifyStopped() {
  SmallVector<Component*, 16> targets;
  for (const auto& c : GetGameObject().Components()) targets.push_back(c.get());
  for (Component* c : targets) c->OnParticleSystemStopped();
}

void ParticleSystem::Read(const nlohmann::json& p) {
  if (!p.is_object()) return;
  if (auto it = p.find("duration"); it != p.end() && it->is_number()) SetDuration(JsonNumber::ToFloat(*it));
  if (auto it = p.find("looping"); it != p.end() && it->is_boolean()) looping_ = it->get<bool>();
  if (auto it = p.find("playOnAwake"); it != p.end() && it->is_boolean()) playOnAwake_ = it->get<bool>();
  if (auto it = p.find("rate"); it != p.end() && it->is_number()) SetEmissionRate(JsonNumber::ToFloat(*it));
  if (auto it = p.find("maxParticles"); it != p.end()) {
    if (it->is_number_integer() && it->get<long long>() >= 1)
      SetMaxParticles(static_cast<std::size_t>(std::min<long long>(it->get<long long>(), kMaxPool)));
    else
      Log::Warning("ParticleSystem: \"maxParticles\" must be a whole number >= 1");
  }
  if (auto it = p.find("bursts"); it != p.end() && it->is_array()) {
    std::vector<Burst> bursts;
    for (const auto& b : *it)
      if (b.is_object() && b.value("count", 0) > 0) bursts.push_back({b.value("time", 0.0f), b.value("count", 0)});
    SetBursts(std::move(bursts));
  }
  Range r;
  if (ReadRange(p, "lifetime", r)) SetStartLifetime(r);
  if (ReadRange(p, "speed", r)) SetStartSpeed(r);
  if (ReadRange(p, "size", r)) SetStartSize(r);
  if (auto it = p.find("endSize"); it != p.end() && it->is_number()) SetEndSizeFactor(JsonNumber::ToFloat(*it));
  Color c;
  if (ReadColor(p, "color", c)) startColor_ = c;
  if (ReadColor(p, "endColor", c)) {
    endColor_ = c;
    endColorSet_ = true;
  }
  if (auto it = p.find("direction"); it != p.end() && it->is_array() && it->size() == 3 && (*it)[0].is_number() &&
                                     (*it)[1].is_number() && (*it)[2].is_number())
    SetDirection({JsonNumber::ToFloat((*it)[0]), JsonNumber::ToFloat((*it)[1]), JsonNumber::ToFloat((*it)[2])});
  if (auto it = p.find("spread"); it != p.end() && it->is_number()) SetSpread(JsonNumber::ToFloat(*it));
  if (auto it = p.find("radius"); it != p.end() && it->is_number()) SetEmitRadius(JsonNumber::ToFloat(*it));
  if (auto it = p.find("gravity"); it != p.end() && it->is_number()) SetGravity(JsonNumber::ToFloat(*it));
  if (auto it = p.find("flash"); it != p.end() && it->is_number()) SetFlash(JsonNumber::ToFloat(*it));
  if (auto it = p.find("seed"); it != p.end() && it->is_number_unsigned()) SetSeed(it->get<std::uint64_t>());
}

void ParticleSystem::OnEnable() {
  if (playOnAwake_) Restart();
}

void ParticleSystem::OnDisable() {
  Clear();
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::LateUpdate() { Tick(Time::DeltaTime()); }

}  // namespace reaper

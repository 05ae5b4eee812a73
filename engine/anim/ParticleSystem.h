#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Random.h"
#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

// One live particle, in world space (the renderer draws it as a billboard).
struct Particle {
  Vec3 position;
  Vec3 velocity;  // world units per second
  float age = 0;  // seconds since emitted
  float lifetime = 1;
  float size = 1;  // world units, current
  Color color;     // current
  float startSize = 1;
};

// A particle effect simulated each LateUpdate in world space: particles stay
// where they were emitted when the object moves. Particles come from a pool
// of MaxParticles() made when the component is set up; a frame never
// allocates, and emission past the pool's size is dropped.
//
// A play runs for Duration() seconds (looping: again and again), emitting
// EmissionRate() particles per second plus the bursts at their times. It
// stops emitting at the end of a non-looping run or on Stop(); once it no
// longer emits and its last particle has died, the system is stopped and
// OnParticleSystemStopped() runs on every component of its object, once per
// play. A Stop() (or a Clear() after it) with no particle left reports at
// the next frame. Restart() never reports; nor does switching the object
// off, which clears the particles (a pooled effect comes back clean). With
// PlayOnAwake() (the default) the system plays whenever it becomes live.
// In frames nobody draws (Engine::Drawing() false) the particles age and die
// as in a drawn frame, so the stop comes on the same frame, but they are
// not aimed, do not move, grow or change colour.
class ParticleSystem : public Component {
  REAPER_COMPONENT(ParticleSystem)

  struct Burst {
    float time = 0;  // seconds into the run
    int count = 0;
  };
  // A value drawn between min and max for each particle.
  struct Range {
    float min = 0;
    float max = 0;
  };

  ParticleSystem();

  void Play();
  void Stop();
  void Clear();
  void Restart();
  // Emitting: playing and not stopped.
  bool IsPlaying() const { return emitting_; }
  // Emitting or particles still alive.
  bool IsAlive() const { return emitting_ || count_ > 0; }
  // Seconds into the current run.
  float PlaybackTime() const { return time_; }

  std::span<const Particle> Particles() const { return {pool_.data(), count_}; }
  std::size_t ParticleCount() const { return count_; }

  // Settings (template keys in brackets).
  float Duration() const { return duration_; }  // ["duration"] seconds, > 0
  void SetDuration(float seconds) { duration_ = seconds > 0.001f ? seconds : 0.001f; }
  bool Looping() const { return looping_; }  // ["looping"]
  void SetLooping(bool loop) { looping_ = loop; }
  bool PlayOnAwake() const { return playOnAwake_; }  // ["playOnAwake"]
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  float EmissionRate() const { return rate_; }  // ["rate"] particles per second, >= 0
  void SetEmissionRate(float perSecond) { rate_ = perSecond > 0 ? perSecond : 0; }
  void SetBursts(std::vector<Burst> bursts);                 // ["bursts"] [{"time", "count"}]
  std::size_t MaxParticles() const { return pool_.size(); }  // ["maxParticles"] 1..10000
  void SetMaxParticles(std::size_t count);
  void SetStartLifetime(Range seconds) { lifetime_ = Sane(seconds, 0.001f); }  // ["lifetime"] n or [min, max]
  void SetStartSpeed(Range unitsPerSecond) { speed_ = unitsPerSecond; }        // ["speed"]
  void SetStartSize(Range units) { size_ = Sane(units, 0.0f); }                // ["size"]
  void SetEndSizeFactor(float f) { endSize_ = f > 0 ? f : 0; }  // ["endSize"] times the start size at death
  void SetStartColor(Color c) { startColor_ = c; }              // ["color"] [r, g, b(, a)]
  void SetEndColor(Color c) {
    endColor_ = c;
    endColorSet_ = true;
  }  // ["endColor"], default the start colour
  // Emission direction in the object's local space and the half angle of
  // the cone around it, degrees 0..180 (["direction"], ["spread"]).
  void SetDirection(Vec3 local) { direction_ = local.Normalized(); }
  void SetSpread(float degrees) { spread_ = degrees < 0 ? 0 : (degrees > 180 ? 180 : degrees); }
  // Radius of the sphere particles start in, world units (["radius"]).
  void SetEmitRadius(float r) { radius_ = r > 0 ? r : 0; }
  // Units per second squared, pulling towards world -Y (["gravity"]).
  void SetGravity(float g) { gravity_ = g; }
  void SetSeed(std::uint64_t seed) { random_.SetSeed(seed); }  // ["seed"]
  // Seconds at the start of a particle's life it is drawn white (keeping its
  // alpha): a puff that flashes as it bursts. 0, the default, is no flash (["flash"]).
  void SetFlash(float seconds) { flash_ = seconds > 0 ? seconds : 0; }
  float Flash() const { return flash_; }

  // Simulates `deltaTime` seconds as LateUpdate does.
  void Tick(float deltaTime);

  void Read(const nlohmann::json& properties) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  static Range Sane(Range r, float floor);
  float Draw(Range r);
  void Emit(int count);
  // One particle from `origin` into the cone around the unit `axis`; `side`
  // and `across` are unit vectors across it, across = side x axis.
  void EmitOne(Vec3 origin, Vec3 axis, Vec3 side, Vec3 across);
  // One particle of an undrawn frame: its lifetime and size, at `origin`, unmoving.
  void EmitUnseen(Vec3 origin);
  void RunEmission(float from, float to);
  void NotifyStopped();

  std::vector<Particle> pool_;
  std::size_t count_ = 0;
  std::vector<Burst> bursts_;
  Random random_;
  float duration_ = 5.0f;
  bool looping_ = true;
  bool playOnAwake_ = true;
  float rate_ = 10.0f;
  Range lifetime_{1.0f, 1.0f};
  Range speed_{5.0f, 5.0f};
  Range size_{1.0f, 1.0f};
  float endSize_ = 1.0f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  bool endColorSet_ = false;
  Vec3 direction_ = Vec3::Up();
  float spread_ = 25.0f;
  float radius_ = 0.0f;
  float gravity_ = 0.0f;
  float flash_ = 0.0f;

  bool playing_ = false;  // a play is running (emitting or finishing)
  bool emitting_ = false;
  float time_ = 0;           // seconds into the current run
  bool runStarted_ = false;  // bursts at time 0 still due
  float emitCarry_ = 0;      // fraction of a particle owed by the rate
};

}  // namespace reaper

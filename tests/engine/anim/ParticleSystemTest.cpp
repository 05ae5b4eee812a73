#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/base/Mathf.h"
#include "engine/run/Engine.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"

namespace reaper {
namespace {

class StopCounter : public Component {
  REAPER_COMPONENT(StopCounter)
  int stops = 0;
  long long lastFrame = -1;
  void OnParticleSystemStopped() override {
    ++stops;
    lastFrame = Time::FrameCount();
  }
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetDraws(true);  // as in a drawn run; the undrawn one has its own test
    fx = GameObject::Create("fx");
    fx->SetActive(false);  // configure first, then play on activation as a pooled effect does
    ps = fx->AddComponent<ParticleSystem>();
    counter = fx->AddComponent<StopCounter>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step();
  }

  Engine engine;
  GameObject* fx = nullptr;
  ParticleSystem* ps = nullptr;
  StopCounter* counter = nullptr;
};

TEST_F(ParticleSystemTest, OneShotReportsOnceWhenTheRunIsOverAndTheLastParticleDied) {
  ps->Read(nlohmann::json::parse(
      R"({"duration": 1, "looping": false, "rate": 0, "bursts": [{"time": 0, "count": 5}], "lifetime": 1.5})"));
  fx->SetActive(true);
  engine.Step();
  EXPECT_EQ(ps->ParticleCount(), 5u);
  EXPECT_TRUE(ps->IsPlaying());
  Frames(59);  // frame 60: the run's second is over, particles live on
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());
  EXPECT_EQ(counter->stops, 0);
  Frames(29);  // frame 89: particles are 88/60 s old
  EXPECT_EQ(ps->ParticleCount(), 5u);
  EXPECT_EQ(counter->stops, 0);
  Frames(30);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_EQ(counter->stops, 1);
  // Emitted on frame 1 at age 0, a particle is 1.5 s old 90 frames later.
  EXPECT_EQ(counter->lastFrame, 91);
  Frames(120);
  EXPECT_EQ(counter->stops, 1);
}

TEST_F(ParticleSystemTest, ShortParticlesReportWhenTheRunEnds) {
  ps->Read(nlohmann::json::parse(R"({"duration": 1, "looping": false, "rate": 30, "lifetime": 0.1})"));
  fx->SetActive(true);
  Frames(120);
  EXPECT_EQ(counter->stops, 1);
  // The last particle, emitted in the run's last frame (60), lives 0.1 s.
  EXPECT_GE(counter->lastFrame, 60);
  EXPECT_LE(counter->lastFrame, 67);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishThenReports) {
  ps->Read(nlohmann::json::parse(R"({"rate": 60, "lifetime": 0.5})"));  // looping by default
  fx->SetActive(true);
  Frames(120);
  EXPECT_EQ(counter->stops, 0);  // a loop never ends by itself
  const std::size_t alive = ps->ParticleCount();
  EXPECT_GT(alive, 20u);
  ps->Stop();
  engine.Step();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_LE(ps->ParticleCount(), alive);  // no new ones
  Frames(40);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_EQ(counter->stops, 1);
  ps->Stop();
  Frames(5);
  EXPECT_EQ(counter->stops, 1);
}

TEST_F(ParticleSystemTest, StopWithNothingAliveReportsOnTheNextFrame) {
  ps->Read(nlohmann::json::parse(R"({"rate": 0})"));
  fx->SetActive(true);
  Frames(3);
  ps->Stop();
  EXPECT_EQ(counter->stops, 0);
  engine.Step();
  EXPECT_EQ(counter->stops, 1);
}

TEST_F(ParticleSystemTest, RestartAndSwitchingOffNeverReport) {
  ps->Read(nlohmann::json::parse(R"({"duration": 0.5, "looping": false, "rate": 20, "lifetime": 0.2})"));
  fx->SetActive(true);
  Frames(10);
  ps->Restart();
  EXPECT_EQ(ps->ParticleCount(), 0u);
  EXPECT_FLOAT_EQ(ps->PlaybackTime(), 0.0f);
  Frames(10);
  fx->SetActive(false);
  EXPECT_EQ(ps->ParticleCount(), 0u);
  Frames(60);
  EXPECT_EQ(counter->stops, 0);
  // Activated again it plays a fresh run, which reports at its end.
  fx->SetActive(true);
  Frames(60);
  EXPECT_EQ(counter->stops, 1);
}

TEST_F(ParticleSystemTest, PoolCapsTheParticlesWithoutGrowing) {
  ps->Read(nlohmann::json::parse(R"({"rate": 10000, "lifetime": 5, "maxParticles": 50})"));
  fx->SetActive(true);
  engine.Step();
  const Particle* first = ps->Particles().data();
  Frames(30);
  EXPECT_EQ(ps->ParticleCount(), 50u);
  EXPECT_EQ(ps->MaxParticles(), 50u);
  EXPECT_EQ(ps->Particles().data(), first);
}

TEST_F(ParticleSystemTest, AbsurdRateFillsThePoolInOneStep) {
  // 1e12 per second owes more particles than an int holds in one frame.
  ps->Read(nlohmann::json::parse(R"({"rate": 1e12, "lifetime": 5, "maxParticles": 50})"));
  fx->SetActive(true);
  engine.Step();
  EXPECT_EQ(ps->ParticleCount(), 50u);
  Frames(2);
  EXPECT_EQ(ps->ParticleCount(), 50u);
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheDirectionAndFade) {
  fx->GetTransform().SetPosition({1, 2, 3});
  fx->GetTransform().SetEulerAngles({90, 0, 0});  // local up turns to world +Z... or -Z; checked below
  ps->Read(nlohmann::json::parse(R"({"rate": 0, "bursts": [{"time": 0, "count": 1}], "speed": 2, "spread": 0,
      "lifetime": 1, "size": 0.5, "endSize": 2, "color": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "looping": false})"));
  fx->SetActive(true);
  engine.Step();  // emitted and not yet moved
  ASSERT_EQ(ps->ParticleCount(), 1u);
  const Vec3 dir = fx->GetTransform().Up();
  Frames(30);
  const Particle& p = ps->Particles()[0];
  const Vec3 expected = Vec3{1, 2, 3} + dir * (2.0f * 30.0f / 60.0f);
  EXPECT_NEAR(Vec3::Distance(p.position, expected), 0.0f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
  EXPECT_NEAR(p.size, 0.5f * 1.5f, 0.01f);
  // World-space particles stay behind when the emitter moves.
  fx->GetTransform().SetPosition({100, 0, 0});
  engine.Step();
  EXPECT_LT(Vec3::Distance(ps->Particles()[0].position, expected), 0.1f);
}

TEST_F(ParticleSystemTest, AFlashDrawsNewParticlesWhiteForItsFramesThenTheirOwnColourTakesOver) {
  // 0.045 s: the frame of the burst (age 0) and the next two are white, the
  // fourth (age 3/60) is the particle's own grey; the alpha never flashes.
  ps->Read(nlohmann::json::parse(R"({"rate": 0, "bursts": [{"time": 0, "count": 3}], "lifetime": 1,
      "color": [0.2, 0.3, 0.4, 0.8], "endColor": [0.2, 0.3, 0.4, 0.8], "flash": 0.045, "looping": false})"));
  fx->SetActive(true);
  for (int frame = 0; frame < 4; ++frame) {
    engine.Step();
    ASSERT_EQ(ps->ParticleCount(), 3u);
    const bool white = frame < 3;
    for (const Particle& p : ps->Particles()) {
      EXPECT_FLOAT_EQ(p.color.r, white ? 1.0f : 0.2f) << "frame " << frame;
      EXPECT_FLOAT_EQ(p.color.b, white ? 1.0f : 0.4f) << "frame " << frame;
      EXPECT_FLOAT_EQ(p.color.a, 0.8f) << "frame " << frame;
    }
  }
  // A replay flashes again.
  ps->Restart();
  engine.Step();
  EXPECT_FLOAT_EQ(ps->Particles()[0].color.r, 1.0f);
}

TEST_F(ParticleSystemTest, DirectionsFillTheConeEvenlyWhicheverWayTheEmitterPoints) {
  // Tilts are drawn evenly from 0 to the spread and turns evenly round the
  // axis, so the angles from the axis average half the spread and every
  // quarter round the axis gets about a quarter of the particles. The axes
  // include straight up and down and one just off vertical, where the cone's
  // frame is built from another helper axis.
  struct Case {
    Vec3 euler;
    Vec3 localDirection;
    float spread;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 1, 0}, 40},  {{0, 0, 0}, {0, -1, 0}, 40},       {{0, 0, 0}, {0.05f, 1, 0}, 25},
      {{90, 0, 0}, {0, 1, 0}, 60}, {{30, 45, 10}, {1, 0.5f, -2}, 90}, {{0, 0, 0}, {0, 0, 1}, 180},
  };
  ps->Read(nlohmann::json::parse(R"({"rate": 0, "bursts": [{"time": 0, "count": 800}], "maxParticles": 800,
      "speed": 3, "lifetime": 5, "looping": false})"));
  fx->GetTransform().SetPosition({1, 2, 3});
  fx->SetActive(true);
  for (const Case& c : cases) {
    fx->GetTransform().SetEulerAngles(c.euler);
    ps->SetDirection(c.localDirection);
    ps->SetSpread(c.spread);
    ps->Restart();
    engine.Step();  // emitted and not yet moved
    ASSERT_EQ(ps->ParticleCount(), 800u);
    const Vec3 axis = fx->GetTransform().TransformDirection(c.localDirection.Normalized());
    const Vec3 e1 = Vec3::Cross(std::abs(axis.x) < 0.9f ? Vec3::Right() : Vec3::Up(), axis).Normalized();
    const Vec3 e2 = Vec3::Cross(axis, e1);
    double angleSum = 0;
    float widest = 0;
    int quarters[4] = {};
    for (const Particle& p : ps->Particles()) {
      EXPECT_NEAR(p.velocity.Magnitude(), 3.0f, 1e-4f);
      EXPECT_LT(Vec3::Distance(p.position, {1, 2, 3}), 1e-5f);
      const Vec3 v = p.velocity.Normalized();
      const float angle = std::acos(std::clamp(Vec3::Dot(v, axis), -1.0f, 1.0f)) * Mathf::kRad2Deg;
      angleSum += angle;
      widest = std::max(widest, angle);
      const float round = std::atan2(Vec3::Dot(v, e2), Vec3::Dot(v, e1));
      quarters[std::clamp(static_cast<int>((round + Mathf::kPi) / (Mathf::kPi / 2)), 0, 3)]++;
    }
    const std::string where = "spread " + std::to_string(c.spread);
    EXPECT_LE(widest, c.spread + 0.05f) << where;
    EXPECT_GT(widest, c.spread * 0.97f) << where;
    EXPECT_NEAR(angleSum / 800.0, c.spread / 2.0, c.spread * 0.05) << where;
    for (int q : quarters) EXPECT_NEAR(q, 200, 50) << where;
  }
}

TEST_F(ParticleSystemTest, EndColourSetFromCodeFadesLikeTheTemplateKey) {
  ps->Read(nlohmann::json::parse(R"({"rate": 0, "bursts": [{"time": 0, "count": 1}], "lifetime": 1})"));
  ps->SetStartColor({1, 0, 0, 1});
  ps->SetEndColor({0, 0, 1, 0});
  fx->SetActive(true);
  Frames(31);  // emitted on the first frame, half its life later
  ASSERT_EQ(ps->ParticleCount(), 1u);
  EXPECT_NEAR(ps->Particles()[0].color.a, 0.5f, 0.01f);
  EXPECT_NEAR(ps->Particles()[0].color.b, 0.5f, 0.01f);
}

// Without drawing the particles age, die and report the stop on the same
// frames as drawn ones (a pooled effect goes back on time), but stay where
// they were emitted.
TEST_F(ParticleSystemTest, UndrawnParticlesLiveAsLongAndStopOnTheSameFrameButDoNotMove) {
  struct Run {
    std::vector<std::size_t> counts;
    long long stoppedAt = -1;
    bool moved = false;
  };
  auto play = [](bool draws) {
    Run run;
    Engine own;
    own.SetDraws(draws);
    GameObject* e = GameObject::Create("fx");
    e->SetActive(false);
    auto* p = e->AddComponent<ParticleSystem>();
    auto* stops = e->AddComponent<StopCounter>();
    p->Read(
        nlohmann::json::parse(R"({"duration": 0.5, "looping": false, "rate": 40, "bursts": [{"time": 0, "count": 6}],
                                     "lifetime": [0.2, 0.9], "speed": [1, 3], "gravity": 2, "seed": 7})"));
    e->SetActive(true);
    for (int i = 0; i < 90; ++i) {
      own.Step();
      run.counts.push_back(p->ParticleCount());
      for (const Particle& q : p->Particles()) run.moved = run.moved || q.position != Vec3::Zero();
    }
    run.stoppedAt = stops->stops == 1 ? stops->lastFrame : -1;
    return run;
  };
  const Run drawn = play(true);
  const Run undrawn = play(false);
  EXPECT_EQ(undrawn.counts, drawn.counts);
  EXPECT_GT(drawn.stoppedAt, 30);
  EXPECT_EQ(undrawn.stoppedAt, drawn.stoppedAt);
  EXPECT_TRUE(drawn.moved);
  EXPECT_FALSE(undrawn.moved);
}

TEST_F(ParticleSystemTest, LoopingRunRepeatsItsBursts) {
  ps->Read(nlohmann::json::parse(R"({"duration": 0.5, "rate": 0, "bursts": [{"time": 0.25, "count": 3}],
      "lifetime": 10, "maxParticles": 100})"));
  fx->SetActive(true);
  Frames(60);  // two loops of 0.5 s, a burst in each
  EXPECT_EQ(ps->ParticleCount(), 6u);
}

TEST_F(ParticleSystemTest, BadPropertiesKeepSaneValues) {
  ps->Read(nlohmann::json::parse(R"({"maxParticles": -4, "lifetime": "long", "duration": -1, "color": [1]})"));
  EXPECT_EQ(ps->MaxParticles(), 100u);
  EXPECT_GT(ps->Duration(), 0.0f);
  fx->SetActive(true);
  Frames(30);
  EXPECT_GT(ps->ParticleCount(), 0u);
}

}  // namespace
}  // namespace reaper

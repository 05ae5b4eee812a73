#pragma once

#include "engine/scene/Component.h"

namespace reaper::test {

// Counts the OnParticleSystemStopped reports of the particle system on its object.
class ParticleStopCounter : public Component {
  REAPER_COMPONENT(ParticleStopCounter)

  int Stops() const { return stops_; }
  // Time::Now() of the last report, -1 before the first.
  double LastStop() const { return lastStop_; }

  void OnParticleSystemStopped() override;

 private:
  int stops_ = 0;
  double lastStop_ = -1;
};

}  // namespace reaper::test

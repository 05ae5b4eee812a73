/*
 * Each stop report raises the count and overwrites the stored time.
 */
#include "ParticleStopCounter.h"

#include "engine/run/Time.h"

namespace reaper::test {

void ParticleStopCounter::OnParticleSystemStopped() {
  ++stops_;
  lastStop_ = Time::Now();
}

}  // namespace reaper::test

#pragma once

#include <cstdint>

namespace reaper {

enum class RequestType : std::int32_t { Inter = 0, Reward = 1, Banner = 2 };

// Lets a "not loaded" analytics event through at most once per DELAY_TIME
// seconds, so a player hammering a reward button does not flood the log.
class WaitLogEvent {
 public:
  static constexpr float DELAY_TIME = 5.0f;

  explicit WaitLogEvent(RequestType type) : m_requestType(type) {}

  bool IsReadyLogEvent() const { return waitTime <= 0.0f; }
  void AddDelayTime() { waitTime += DELAY_TIME; }
  // Frame time in seconds.
  void Update(float deltaTime) {
    if (waitTime > 0.0f) waitTime -= deltaTime;
  }
  void RemoveTime() { waitTime = 0.0f; }

  float waitTime = 0.0f;
  RequestType m_requestType;
};

}  // namespace reaper

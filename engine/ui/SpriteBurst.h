#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"

namespace reaper {

class GameObject;

// A short burst of small sprites (coins after a purchase) flying out of the
// centre of this object's rectangle: they spread on fixed angles, shrink and
// fade over kSeconds of unscaled time, then hide. The pieces are children
// made on the first Play and reused after, so a burst allocates nothing once
// it has played; a Play during a burst starts it over. Drawn over the
// object, in its canvas; takes no taps.
class SpriteBurst final : public Component {
  REAPER_COMPONENT(SpriteBurst)

  static constexpr int kCount = 8;
  static constexpr float kSeconds = 0.45f;
  static constexpr float kDistance = 90.0f;  // canvas units out from the centre
  static constexpr float kSize = 34.0f;      // a piece's side at the start

  void Play(const std::string& pack, const std::string& sprite);
  bool Playing() const { return age_ < kSeconds; }
  // The pieces (nullptr before the first Play), for tests.
  const std::array<GameObject*, kCount>& Pieces() const { return pieces_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Place(float t);
  void Hide();

  std::array<GameObject*, kCount> pieces_{};
  float age_ = kSeconds;
};

}  // namespace reaper

#pragma once

#include <string>

#include "engine/base/Vec3.h"
#include "engine/scene/Component.h"

namespace reaper {

class Text;

// The "+gain" text that rises over a grave each time a ghost goes in. The
// rise is a tween of the child that carries the text; the child's animator
// only counts the pop-up's life and ends it with "MoneyTextFinish", which
// puts the whole pop-up back into the pool.
//
// Template keys: "rise" (world units, default 1.5), "seconds" (default 1).
class GainProxy : public Component {
  REAPER_COMPONENT(GainProxy)

  ~GainProxy() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Read(const nlohmann::json& properties) override;

  // "+" and the short form of the gain, "X2" while double income runs (the
  // ghost passes the undoubled gain; the payment itself is doubled elsewhere).
  void SetText(double money);
  static std::string GainText(double money, bool doubled);
  // Takes a pop-up from the pool at `at` showing `money`; pop-ups of the same
  // `source` (a grave) that come close together stack upward
  // (GainPopupStack). nullptr when the template is missing.
  static GainProxy* Spawn(const void* source, Vec3 at, double money);
  // World units between two stacked pop-ups: the text's box, 70 canvas units
  // at the template's 0.012 scale.
  static constexpr float kLine = 0.85f;
  // Puts every pop-up still rising back into the pool (a travel).
  static void RecycleAll();
  static std::size_t LiveCount();

  Text* txtGain = nullptr;

 private:
  Transform* riser_ = nullptr;  // the text's object, or this one without a child
  float rise_ = 1.5f;
  float seconds_ = 1.0f;
};

}  // namespace reaper

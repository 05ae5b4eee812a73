/*
 * Runs the burst from one clock, age_: Play sets it to 0, Update advances it, and a value of
 * kSeconds or more means idle. Place works out every piece's position, size and alpha from the
 * elapsed fraction alone, so no state carries over between frames.
 */
#include "engine/ui/SpriteBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/run/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace reaper {

void SpriteBurst::Play(const std::string& pack, const std::string& sprite) {
  for (int i = 0; i < kCount; ++i) {
    GameObject*& piece = pieces_[static_cast<std::size_t>(i)];
    if (!piece) {
      piece = GameObject::Create("burst" + std::to_string(i), &GetTransform());
      piece->SetLayer(GetGameObject().Layer());
      auto* rt = piece->AddComponent<RectTransform>();
      rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      rt->SetSizeDelta({kSize, kSize});
      auto* image = piece->AddComponent<Image>();
      image->SetRaycastTarget(false);
      image->SetPreserveAspect(true);
    }
    // Set on every Play, since reused pieces may still show another sprite.
    piece->GetComponent<Image>()->SetSprite(pack, sprite);
    piece->SetActive(true);
  }
  age_ = 0.0f;
  // Clears the end pose of an earlier burst at once, without waiting for Update.
  Place(0.0f);
}

void SpriteBurst::Update() {
  if (!Playing()) return;
  age_ += Time::UnscaledDeltaTime();
  if (age_ >= kSeconds) {
    Hide();
    return;
  }
  Place(age_ / kSeconds);
}

void SpriteBurst::OnDisable() {
  // Ends the burst for good: enabling the object again does not resume it.
  age_ = kSeconds;
  Hide();
}

void SpriteBurst::Place(float t) {
  // Halfway through (t = 0.5) the pieces are already 0.75 of the way out.
  const float out = 1.0f - (1.0f - t) * (1.0f - t);  // fast out, slowing
  for (int i = 0; i < kCount; ++i) {
    GameObject* piece = pieces_[static_cast<std::size_t>(i)];
    if (!piece) continue;
    // Fixed angles, every other piece a little shorter, so the ring looks scattered.
    const float angle = (static_cast<float>(i) + 0.25f) * 2.0f * Mathf::kPi / static_cast<float>(kCount);
    const float reach = kDistance * (i % 2 == 0 ? 1.0f : 0.72f) * out;
    auto* rt = piece->GetComponent<RectTransform>();
    // A small hop: pieces rise a little before they fall away.
    rt->SetAnchoredPosition({std::cos(angle) * reach, std::sin(angle) * reach + 24.0f * std::sin(Mathf::kPi * t)});
    const float side = kSize * (1.0f - 0.45f * t);
    rt->SetSizeDelta({side, side});
    // Opaque until t = 0.6, then a straight fade: 0.5 at t = 0.8, 0 at t = 1.
    piece->GetComponent<Image>()->SetAlpha(t < 0.6f ? 1.0f : std::max(0.0f, (1.0f - t) / 0.4f));
  }
}

void SpriteBurst::Hide() {
  for (GameObject* piece : pieces_)
    if (piece) piece->SetActive(false);
}

}  // namespace reaper

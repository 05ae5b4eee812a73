/*
 * Builds a full-screen card from UI objects in the active scene and keeps its countdown label
 * current. A press on the close button is passed on to the advertisement service, and the card
 * does not remove itself. Card and service hold plain pointers to each other, so the card reports
 * its own end in OnDestroy, while Detach cuts the link from the other side.
 */
#include "game/services/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/UtilText.h"
#include "game/services/LocalAdService.h"

namespace reaper {
namespace {

// Above every window of the game.
constexpr int kOverlaySortOrder = 30000;

// Equal anchors pin the child to one point of its parent with `size` as its own size; anchors {0,
// 0} to {1, 1} with a zero size stretch it over the whole parent.
GameObject* Child(Scene& scene, GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size) {
  GameObject* go = scene.CreateGameObject(name, &parent.GetTransform());
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  return go;
}

}  // namespace

AdOverlay* AdOverlay::Create(LocalAdService& service) {
  Scene* scene = Scene::Active();
  if (!scene) return nullptr;
  GameObject* root = scene->CreateGameObject("advertisement");
  root->AddComponent<RectTransform>();
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->SetSortOrder(kOverlaySortOrder);
  AdOverlay* overlay = root->AddComponent<AdOverlay>();
  overlay->service_ = &service;

  GameObject* card = Child(*scene, *root, "Root", {0, 0}, {1, 1}, {0, 0});
  Image* bg = card->AddComponent<Image>();
  bg->SetColor(Color(0.05f, 0.05f, 0.08f, 0.92f));  // takes every tap: nothing reaches the game below

  GameObject* title = Child(*scene, *card, "txtTitle", {0.5f, 0.6f}, {0.5f, 0.6f}, {600, 80});
  Text* titleText = title->AddComponent<Text>();
  titleText->SetFontSize(48);
  Util::SetText(titleText, "advertisement");

  GameObject* time = Child(*scene, *card, "txtTime", {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 60});
  overlay->txtTime_ = time->AddComponent<Text>();
  overlay->txtTime_->SetFontSize(32);

  GameObject* close = Child(*scene, *card, "btnClose", {1, 1}, {1, 1}, {90, 90});
  close->GetComponent<RectTransform>()->SetAnchoredPosition({-60, -60});
  close->AddComponent<Image>()->SetColor(Color(0.3f, 0.3f, 0.35f, 1.0f));
  close->AddComponent<Button>()->onClick.Add(overlay, &AdOverlay::OnCloseClick);
  GameObject* x = Child(*scene, *close, "txtClose", {0, 0}, {1, 1}, {0, 0});
  Text* xText = x->AddComponent<Text>();
  xText->SetFontSize(40);
  xText->SetText("X");
  return overlay;
}

void AdOverlay::SetSecondsLeft(float seconds) {
  // Settings may ask for absurd lengths ("seconds=1e20"); the label stops at a billion.
  const float shown = seconds > 0.0f ? (seconds < 1e9f ? seconds : 1e9f) : 0.0f;
  // Rounding up makes 4.2 seconds read "5 s", and "0 s" appears only when no time is left. The cap
  // has to come before this cast, since converting a float beyond int's range is undefined.
  const int whole = static_cast<int>(std::ceil(shown));
  // The text is rewritten only when the whole second changes; shownSeconds_ starts at -1, so even
  // a first value of 0 is written.
  if (whole == shownSeconds_ || !txtTime_) return;
  shownSeconds_ = whole;
  txtTime_->SetText(std::to_string(whole) + " s");
}

void AdOverlay::OnCloseClick() {
  if (service_) service_->CloseEarly();
}

// After Detach the pointer is null and the service is not told.
void AdOverlay::OnDestroy() {
  if (service_) service_->OverlayGone(this);
  service_ = nullptr;
}

}  // namespace reaper

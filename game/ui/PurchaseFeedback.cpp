/*
 * Makes a button flash and throw coins, adding a SpriteBurst to its object the first time and
 * reusing it afterwards.
 */
#include "game/ui/PurchaseFeedback.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteBurst.h"

namespace reaper {

void PurchaseFeedback::At(Button* button) {
  if (!button) return;
  button->Flash();
  GameObject& go = button->GetGameObject();
  auto* burst = go.GetComponent<SpriteBurst>();
  if (!burst) burst = go.AddComponent<SpriteBurst>();
  burst->Play("UI", "coin");
}

}  // namespace reaper

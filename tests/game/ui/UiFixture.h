/*
 * Gives the UI tests a booted game, control over advertisements and time, and lookups of controls
 * by path. Advertisement settings go in before the game is built, and tests then move time forward
 * with Run or WatchAd. A lookup that finds nothing records a failure and hands back a harmless
 * value, so the test can go on without following a null pointer.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/services/LocalAdService.h"
#include "game/services/SDKBundle.h"
#include "game/ui/WindowMgr.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper::test {

// The real game booted headless on a fresh save, with rewarded
// advertisements that play for `kAdSeconds` of unscaled time.
class UiFixture : public ::testing::Test {
 protected:
  static constexpr float kAdSeconds = 0.5f;

  void SetUp() override {
    SDKBundle::ResetForTests();
    // Has to come before the game is built, so that it boots with these settings.
    SetAds(true);
    game = std::make_unique<GameHarness>(dir.Path());
  }
  void TearDown() override {
    // The game goes first, while the services it uses still exist.
    game.reset();
    SDKBundle::ResetForTests();
  }

  void SetAds(bool rewardedReady) {
    SDKBundle::Settings s = SDKBundle::GetSettings();
    s.ads.rewardedReady = rewardedReady;
    s.ads.interstitialReady = true;
    s.ads.rewardedSeconds = kAdSeconds;
    s.ads.interstitialSeconds = kAdSeconds;
    SDKBundle::SetSettings(s);
    // The stored settings alone would not reach a service that already exists, so it gets them
    // directly. That lets a test switch advertisements off and on halfway.
    if (SDKBundle::HasAdService()) SDKBundle::AdService().SetSettings(s.ads);
  }
  // Watches the advertisement to its end and waits for the delayed reward.
  void WatchAd() { game->RunSeconds(kAdSeconds + 0.3); }

  void Run(double seconds) { game->RunSeconds(seconds); }
  static bool IsOpen(std::string_view name) { return WindowMgr::Instance().IsOpen(name); }
  static double Gold() { return CurrencyMgr::Instance().Gold(); }
  static void SetGold(double g) { CurrencyMgr::Instance().SetGold(g); }

  template <class T>
  static T* Child(Component* window, std::string_view path) {
    T* c = window ? Util::GetChildControl<T>(&window->GetGameObject(), path) : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return c;
  }
  static std::string TextAt(Component* window, std::string_view path) {
    Text* t = Child<Text>(window, path);
    return t ? t->GetText() : "<missing " + std::string(path) + ">";
  }
  static std::string SpriteAt(Component* window, std::string_view path) {
    Image* i = Child<Image>(window, path);
    return i ? i->SpriteName() : "<missing " + std::string(path) + ">";
  }
  static bool ActiveAt(Component* window, std::string_view path) {
    Transform* t = window ? window->GetTransform().Find(path) : nullptr;
    EXPECT_NE(t, nullptr) << path;
    // Active in the hierarchy, so a control under a hidden parent counts as hidden too.
    return t && t->GetGameObject().ActiveInHierarchy();
  }
  static void Press(Component* window, std::string_view path) {
    if (Button* b = Child<Button>(window, path)) b->Press();
  }

  // Declared before the game, so it is destroyed after it and the save folder outlasts its user.
  TempDir dir;
  std::unique_ptr<GameHarness> game;
};

}  // namespace reaper::test

/*
 * Checks what the state hash of a running game reacts to and what it ignores. A harness starts a
 * game, a walker is added to its scene and a first hash is taken. Each case then applies one
 * change, compares the hash with that first value, undoes the change and expects the first value
 * back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/GameObject.h"
#include "game/core/CurrencyMgr.h"
#include "game/model/GuideMgr.h"
#include "game/model/WorldMgr.h"
#include "game/play/StateHash.h"
#include "support/TempDir.h"
#include "support/game/GameHarness.h"

namespace reaper {
namespace {

// Characters are found by their "...Proxy" component, whatever its type.
class WalkerProxy final : public Component {
  // Registers the type under its name, whose ending is all that the search for characters relies
  // on.
  REAPER_COMPONENT(WalkerProxy)
};

TEST(StateHashTest, FollowsWhatARunReachedAndCharactersToTheCentimetre) {
  test::TempDir dir;
  test::GameHarness game(dir.Path());
  Scene& scene = game.GetEngine().GetScene();
  GameObject* walker = scene.CreateGameObject("walker");
  walker->AddComponent<WalkerProxy>();
  walker->GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
  const std::uint64_t start = StateHash::OfGame(scene);
  EXPECT_NE(start, 0u);
  // Hashing twice without a step between must agree, otherwise the comparisons below would prove
  // nothing.
  EXPECT_EQ(StateHash::OfGame(scene), start);

  struct Case {
    const char* change;
    std::function<void()> apply;
    std::function<void()> undo;
    bool differs;
  };
  // Each undo must restore the starting state exactly, because all cases share one game. In
  // centimetres the walker's x goes from 100 to 102 in one case and only to 100.1 in the other,
  // which must hash as before.
  const Case cases[] = {
      {"gold", [] { CurrencyMgr::Instance().SetGold(1.0); }, [] { CurrencyMgr::Instance().SetGold(0.0); }, true},
      {"a grave level", [] { WorldMgr::Instance().CurWorld()->graveInfo->At(0)->SetLevel(2); },
       [] { WorldMgr::Instance().CurWorld()->graveInfo->At(0)->SetLevel(1); }, true},
      {"the tutorial step", [] { GuideMgr::Instance().SetCurGuideType(GuideType::ClickGrave); },
       [] { GuideMgr::Instance().SetCurGuideType(GuideType::StartGuide); }, true},
      {"a character by 2 cm",
       [&] {
         walker->GetTransform().SetPosition({1.02f, 0.0f, 2.0f});
       },
       [&] {
         walker->GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
       },
       true},
      {"a character by 1 mm",
       [&] {
         // Below the resolution of the hash, so this is the one case that expects no difference.
         walker->GetTransform().SetPosition({1.001f, 0.0f, 2.0f});
       },
       [&] {
         walker->GetTransform().SetPosition({1.0f, 0.0f, 2.0f});
       },
       false},
      {"a hidden character", [&] { walker->SetActive(false); }, [&] { walker->SetActive(true); }, true},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(StateHash::OfGame(scene) != start, c.differs) << c.change;
    c.undo();
    // Shows that the hash depends on the present state alone and not on how it was reached; it
    // also keeps a failed undo from spoiling the next case unnoticed.
    EXPECT_EQ(StateHash::OfGame(scene), start) << c.change;
  }
}

}  // namespace
}  // namespace reaper

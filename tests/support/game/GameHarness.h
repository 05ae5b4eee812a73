#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/run/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/store/PrefStore.h"
#include "game/GameBoot.h"
#include "game/SavePresets.h"
#include "game/actors/ActorHooks.h"
#include "game/core/Singleton.h"
#include "game/ui/UiHooks.h"

namespace reaper::test {

// Boots the real game headless in this process, on a save file of the test's
// own, with a manual wall clock and a fixed seed. Restart() quits through the
// save path and boots again from the same file, as a player reopening the game.
class GameHarness {
 public:
  explicit GameHarness(std::filesystem::path saveDir, std::uint64_t seed = 1,
                       std::int64_t startMicros = 1'800'000'000'000'000)
      : saveDir_(std::move(saveDir)), clock_(startMicros), seed_(seed) {
    WallClock::Inject(&clock_);
    Boot();
  }
  // Boots on a prepared store ("loop", "late": game/SavePresets.h) written
  // into the test's save folder first, which must hold no store yet.
  GameHarness(std::filesystem::path saveDir, std::string_view preset, std::uint64_t seed = 1,
              std::int64_t startMicros = 1'800'000'000'000'000)
      : saveDir_(std::move(saveDir)), clock_(startMicros), seed_(seed) {
    WallClock::Inject(&clock_);
    Resources::SetRoot(REAPER_ASSETS_DIR);
    (void)PrefStore::Current().Open(saveDir_ / "prefs.json");
    std::string error;
    if (!SavePresets::Write(preset, error)) {
      // No destructor runs for a constructor that throws: undo what it set.
      SingletonRegistry::DestroyAllForTests();
      PrefStore::Current().OpenInMemory();
      WallClock::Inject(nullptr);
      throw std::runtime_error("GameHarness: " + error);
    }
    // The preset was written by the models themselves; the game then starts
    // from nothing but the file, as a player opening it would.
    SingletonRegistry::DestroyAllForTests();
    Boot();
  }
  ~GameHarness() {
    Shutdown(false);
    WallClock::Inject(nullptr);
  }
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  Engine& GetEngine() { return *engine_; }
  ManualWallClock& Clock() { return clock_; }
  const std::filesystem::path& SaveDir() const { return saveDir_; }

  // Steps frames of 1/60 s, moving the wall clock along with game time.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_.AdvanceSeconds(Engine::kFixedStep);
      engine_->Step();
    }
  }
  void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  // Quits (its save point: offline stamp, SaveGame, flush) and starts again from the file.
  void Restart(double secondsAway = 0.0) {
    Shutdown(true);
    clock_.AdvanceSeconds(secondsAway);
    Boot();
  }

 private:
  void Boot() {
    Resources::SetRoot(REAPER_ASSETS_DIR);
    Random::Global().SetSeed(seed_);
    (void)PrefStore::Current().Open(saveDir_ / "prefs.json");
    engine_ = std::make_unique<Engine>();
    BootGame(*engine_);
    Step();  // the first frame starts the scene: every manager initialises
  }
  void Shutdown(bool quit) {
    if (!engine_) return;
    if (quit) engine_->Quit();
    engine_.reset();
    SingletonRegistry::DestroyAllForTests();
    ActorHooks::Reset();
    UiHooks::Reset();
    PrefStore::Current().OpenInMemory();
  }

  std::filesystem::path saveDir_;
  ManualWallClock clock_;
  std::uint64_t seed_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace reaper::test

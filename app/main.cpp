#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/SavePaths.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/platform/Backend.h"
#include "engine/run/Engine.h"
#include "engine/run/Screen.h"
#include "engine/scene/Resources.h"
#include "engine/store/PrefStore.h"
#include "game/GameBoot.h"
#include "game/services/SDKBundle.h"

namespace {

std::atomic<bool> g_stopSignal{false};

void OnStopSignal(int) { g_stopSignal.store(true); }

std::filesystem::path FindAssets(const std::optional<std::filesystem::path>& given, const char* argv0) {
  if (given) return *given;
  if (const char* env = std::getenv("REAPER_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  // build/<preset>/app/reaper-row sits three folders below the repository.
  for (std::filesystem::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "assets" / "ui", ec)) return dir / "assets";
  }
  return "assets";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace reaper;
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.line) {
    std::fprintf(stderr, "reaper-row: %s\nTry 'reaper-row --help' for the options.\n", parsed.error.c_str());
    return 2;
  }
  const CommandLine& cl = *parsed.line;
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("reaper-row %s\n", REAPER_VERSION);
    return 0;
  }

  const SavePaths paths = ResolveSavePaths(cl.saveDir);
  std::error_code ec;
  std::filesystem::create_directories(paths.saveDir, ec);
  if (ec) {
    std::fprintf(stderr, "reaper-row: cannot create the save folder %s: %s\n", paths.saveDir.c_str(),
                 ec.message().c_str());
    return 1;
  }

  if (cl.dumpPrefs) {
    Log::SetConsoleLevel(LogLevel::Warning);
    (void)PrefStore::Current().Open(paths.Prefs());
    std::fputs(PrefStore::Current().DumpSorted().c_str(), stdout);
    return 0;
  }

  Log::OpenFile(paths.LogFile());
  Log::Info("reaper-row " REAPER_VERSION " starting; save folder " + paths.saveDir.string());
  (void)PrefStore::Current().Open(paths.Prefs());
  SDKBundle::SetSaveFolder(paths.saveDir);

  const std::uint64_t seed =
      cl.seedGiven ? cl.seed : static_cast<std::uint64_t>(WallClock::Now()) ^ static_cast<std::uint64_t>(getpid());
  Random::Global().SetSeed(seed);
  Log::Info("random seed " + std::to_string(seed));

  Resources::SetRoot(FindAssets(cl.assetsDir, argv[0]));

  BackendOptions options;
  options.kind = cl.backend ? *cl.backend : DefaultBackendKind();
  options.width = cl.width;
  options.height = cl.height;
  options.screenshotDir = paths.saveDir;
  Screen::SetSize(cl.width, cl.height);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  // A frame begins with the system's events (false: the game should stop)
  // and ends with a step and the picture.
  auto beginFrame = [](Engine& engine, Backend& backend) {
    backend.PollEvents(engine);
    if (g_stopSignal.load()) {
      Log::Info("stop signal received; saving and quitting");
      engine.RequestQuit();
    }
    return !engine.QuitRequested();
  };
  auto endFrame = [](Engine& engine, Backend& backend, float dt) {
    engine.Step(dt);
    backend.Present();
  };

  int exitCode = 0;
  {
    auto engine = std::make_unique<Engine>();
    std::unique_ptr<Backend> backend = CreateBackend(options);
    backend->Attach(*engine);
    BootGame(*engine);

    if (!cl.seconds) {
      Engine* e = engine.get();
      Backend* b = backend.get();
      if (backend->DriveFrames([=](float dt) {
            if (!beginFrame(*e, *b)) {
              e->Quit();
              return false;
            }
            endFrame(*e, *b, dt);
            return true;
          })) {
        // The host calls the frames from now on and the page outlives this
        // function: the engine and the backend stay for as long as it runs.
        (void)engine.release();
        (void)backend.release();
        Log::Info("reaper-row running on the host's frames");
        return 0;
      }
    }

    const bool fixedStep = cl.seconds.has_value() || !backend->RealTime();
    // Without --seconds a headless or offscreen run plays at real speed
    // instead of spinning a core.
    const bool paceToRealTime = !cl.seconds.has_value() && !backend->RealTime();
    auto nextFrame = std::chrono::steady_clock::now();
    const long long frameLimit = cl.seconds ? static_cast<long long>(*cl.seconds / Engine::kFixedStep + 0.5) : -1;
    auto last = std::chrono::steady_clock::now();
    for (long long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
      if (!beginFrame(*engine, *backend)) break;
      float dt = Engine::kFixedStep;
      if (!fixedStep) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A long stall (window dragged, debugger) must not become one huge step.
        if (dt > 0.1f) dt = 0.1f;
        if (dt <= 0.0f) dt = Engine::kFixedStep;
      }
      endFrame(*engine, *backend, dt);
      if (paceToRealTime) {
        nextFrame += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(nextFrame);
      }
    }
    engine->Quit();
    if (cl.screenshot && !backend->SaveScreenshot(*cl.screenshot)) exitCode = 1;
    Log::Info("reaper-row stopped");
    backend.reset();
    engine.reset();
  }
  Log::CloseFile();
  return exitCode;
}

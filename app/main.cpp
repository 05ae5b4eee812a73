#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/PageQueries.h"
#include "app/RunDriver.h"
#include "app/SavePaths.h"
#include "app/SceneDump.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/platform/Backend.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/platform/Device.h"
#include "engine/platform/SaveFolderLock.h"
#include "engine/run/Engine.h"
#include "engine/run/Screen.h"
#include "engine/scene/Resources.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameBoot.h"
#include "game/SavePresets.h"
#include "game/StartFailure.h"
#include "game/core/LanguageMgr.h"
#include "game/core/LocalSave.h"
#include "game/core/SaveLine.h"
#include "game/services/QualitySetting.h"
#include "game/services/SDKBundle.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace {

// 1: a screenshot could not be written; 2: a bad command line; 3: a replay
// that differs from its recording.
constexpr int kExitSaveFailed = 4;
// Another running game holds the save folder; nothing in it was touched.
constexpr int kExitFolderInUse = 5;
// The game's own data (a table, the main scene) is damaged: the start stops
// after one line naming the file, before any save point.
constexpr int kExitDamagedData = 6;
// --import-save was given a line that is cut, damaged or from a newer format;
// nothing was changed.
constexpr int kExitLineRefused = 7;

// StartFailure has logged its line (stderr and the log); nothing is saved.
int StopOnDamagedData() {
  reaper::Log::CloseFile();
  return kExitDamagedData;
}

std::atomic<bool> g_stopSignal{false};
// An import in the game wrote a new store: play starts again on it.
bool g_restartForImport = false;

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

// --open-window: the window opened over the running game, its list (if it
// has one) scrolled down, as a player would have left it.
void OpenWindowForShot(const std::string& name, double scroll) {
  using namespace reaper;
  BaseWindow* window = WindowMgr::Instance().GetWindow(name);
  if (!window) {
    Log::Error("--open-window: there is no window \"" + name + "\"");
    return;
  }
  WindowMgr::Instance().OpenWindow(name);
  if (auto* list = window->GetGameObject().GetComponentInChildren<ScrollRect>()) {
    list->SetOffset(static_cast<float>(scroll));
  } else if (scroll > 0.0) {
    Log::Warning("--open-window: " + name + " has no list to scroll");
  }
  Log::Info("--open-window: " + name + " opened");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace reaper;
  const auto started = std::chrono::steady_clock::now();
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
  if (cl.dumpPrefs) {
    // Only looks: a missing folder is an empty store, and damaged copies stay
    // where they are (the warnings say what a start would do with them).
    Log::SetConsoleLevel(LogLevel::Warning);
    const PrefStore::OpenResult opened = PrefStore::Current().OpenReadOnly(paths.Prefs());
    if (opened == PrefStore::OpenResult::Unreadable || opened == PrefStore::OpenResult::Newer) return kExitSaveFailed;
    std::fputs(PrefStore::Current().DumpSorted().c_str(), stdout);
    return 0;
  }
  if (cl.exportSave) {
    // Reads like --dump-prefs: no lock, nothing written.
    Log::SetConsoleLevel(LogLevel::Warning);
    const PrefStore::OpenResult opened = PrefStore::Current().OpenReadOnly(paths.Prefs());
    if (opened == PrefStore::OpenResult::Unreadable || opened == PrefStore::OpenResult::Newer) {
      std::fprintf(stderr, "reaper-row: --export-save: cannot read the save in %s: %s\n", paths.saveDir.c_str(),
                   PrefStore::Current().ReadError().c_str());
      return kExitSaveFailed;
    }
    std::printf("%s\n", SaveLine::Export(PrefStore::Current()).c_str());
    return 0;
  }
  std::optional<SaveLine::Parsed> importLine;
  if (cl.importSave) {
    // The line is read before the folder is touched: a refused one changes nothing.
    std::string text;
    if (std::FILE* f = std::fopen(cl.importSave->c_str(), "rb")) {
      char buffer[4096];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < (std::size_t{8} << 20))
        text.append(buffer, n);
      std::fclose(f);
    } else {
      std::fprintf(stderr, "reaper-row: --import-save: cannot read %s: %s\n", cl.importSave->c_str(),
                   std::strerror(errno));
      return 2;
    }
    importLine = SaveLine::Parse(text);
    if (!importLine->Ok()) {
      std::fprintf(stderr, "reaper-row: --import-save: %s refused: %s; nothing was changed\n", cl.importSave->c_str(),
                   importLine->error.c_str());
      return kExitLineRefused;
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(paths.saveDir, ec);
  if (ec) {
    std::fprintf(stderr, "reaper-row: cannot create the save folder %s: %s\n", paths.saveDir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  // One game per folder, from before anything in it is read or written until
  // after the last write: two would save over each other's progress.
  SaveFolderLock folderLock;
  std::string lockNote;
  if (folderLock.Acquire(paths.saveDir, lockNote) == SaveFolderLock::Result::InUse) {
    std::fprintf(stderr, "reaper-row: %s; nothing was changed\n", lockNote.c_str());
    return kExitFolderInUse;
  }

  if (importLine) {
    Log::SetConsoleLevel(LogLevel::Warning);
    PrefStore& store = PrefStore::Current();
    if (const PrefStore::OpenResult opened = store.Open(paths.Prefs());
        opened == PrefStore::OpenResult::Unreadable || opened == PrefStore::OpenResult::Newer) {
      std::fprintf(stderr, "reaper-row: --import-save: cannot read the save in %s: %s; nothing was changed\n",
                   paths.saveDir.c_str(), store.ReadError().c_str());
      return kExitSaveFailed;
    }
    std::string why;
    if (!SaveLine::Import(store, importLine->entries, WallClock::Now() / 1000000, why)) {
      std::fprintf(stderr, "reaper-row: --import-save: %s\n", why.c_str());
      return kExitSaveFailed;
    }
    const SaveLine::Summary summary = SaveLine::Summarize(importLine->entries);
    std::printf("imported into %s: world %d, %d graves, gold %s (%zu keys)\n", paths.saveDir.c_str(), summary.world,
                summary.graves, store.GetString("Gold", "0").c_str(), importLine->entries.size());
    return 0;
  }

  if (cl.preset) {
    if (!SavePresets::Has(*cl.preset)) {
      std::fprintf(stderr, "reaper-row: --preset: unknown prepared store \"%s\" (known: %s)\n", cl.preset->c_str(),
                   SavePresets::NameList().c_str());
      return 2;
    }
    // A prepared store only ever starts a new save folder: whatever is
    // there (the store, its backup or an unfinished write) is someone's progress.
    for (const char* suffix : {"", ".bak", ".tmp"}) {
      std::filesystem::path existing = paths.Prefs();
      existing += suffix;
      if (std::filesystem::exists(existing, ec)) {
        std::fprintf(stderr,
                     "reaper-row: --preset %s: %s already holds a store (%s); choose an empty --save-dir, "
                     "nothing was changed\n",
                     cl.preset->c_str(), paths.saveDir.c_str(), existing.filename().c_str());
        return 2;
      }
    }
  }

  RunDriver driver(cl);
  if (std::string why; !driver.Prepare(paths, why)) {
    std::fprintf(stderr, "reaper-row: %s\n", why.c_str());
    return 2;
  }

  Log::OpenFile(paths.LogFile());
  Log::Info("reaper-row " REAPER_VERSION " starting; save folder " + paths.saveDir.string());
  if (!lockNote.empty()) Log::Warning("SaveFolderLock: " + lockNote);
  // In the browser the player's store (not a replay's own folder) has a
  // second copy in the page's storage.
  if (!cl.saveDir) PrefStore::Current().SetMirror(BrowserStoreMirror());
  if (const PrefStore::OpenResult opened = PrefStore::Current().Open(paths.Prefs());
      opened == PrefStore::OpenResult::Unreadable || opened == PrefStore::OpenResult::Newer) {
    // Playing on would mean saving an empty game over progress that is still there.
    std::fprintf(stderr, "reaper-row: cannot read the save in %s: %s\n", paths.saveDir.c_str(),
                 PrefStore::Current().ReadError().c_str());
    ShowPageNotice(
        PageNotice::StoreRefused,
        opened == PrefStore::OpenResult::Newer
            ? "This saved game comes from a newer version of Reaper Row than this page. Nothing was "
              "changed: reload the page once it is updated."
            : "The saved game cannot be read: " + PrefStore::Current().ReadError() + ". Nothing was changed.");
    Log::CloseFile();
    return kExitSaveFailed;
  }
  if (std::string why; !driver.AfterStoreOpen(why)) {
    Log::Error(why);
    Log::CloseFile();
    return 2;
  }
  SDKBundle::SetSaveFolder(paths.saveDir);

  const std::uint64_t seed = driver.Seed(
      cl.seedGiven ? cl.seed : static_cast<std::uint64_t>(WallClock::Now()) ^ static_cast<std::uint64_t>(getpid()));
  Random::Global().SetSeed(seed);
  Log::Info("random seed " + std::to_string(seed));

  Resources::SetRoot(FindAssets(cl.assetsDir, argv[0]));

  if (cl.preset) {
    std::string error;
    if (!SavePresets::Write(*cl.preset, error)) {
      if (StartFailure::Failed()) return StopOnDamagedData();
      std::fprintf(stderr, "reaper-row: --preset: %s\n", error.c_str());
      Log::Error("--preset: " + error);
      Log::CloseFile();
      return 1;
    }
  }

  if (cl.language) LocalSave::SetInt(LanguageMgr::CUR_LANGUAGE_KEY, *cl.language);
  if (cl.quality) QualitySetting::SetRunOverride(QualitySetting::Parse(*cl.quality));

  BackendOptions options;
  options.kind = cl.backend ? *cl.backend : DefaultBackendKind();
  if (driver.ForcesHeadless()) options.kind = BackendKind::Headless;
  options.width = driver.Width();
  options.height = driver.Height();
  options.screenshotDir = paths.saveDir;
  options.keepsLastFrame = cl.screenshot.has_value();
  Screen::SetSize(options.width, options.height);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  int exitCode = 0;
  {
    auto engineOwner = std::make_unique<Engine>();
    Engine& engine = *engineOwner;
    std::unique_ptr<Backend> backend = CreateBackend(options);
    backend->Attach(engine);
    {
      Engine* e = &engine;
      const bool page = options.kind == BackendKind::Web;
      SaveLine::SetRestartHandler([e, page] {
        // The page starts the game anew from the store just written; a
        // native run quits (its saves refused) and runs itself again.
        if (page) {
          Device::ReloadPage();
          return;
        }
        g_restartForImport = true;
        e->RequestQuit();
      });
    }
    BootGame(engine);
    if (StartFailure::Failed()) return StopOnDamagedData();
    driver.AfterBoot(engine);

    if (!cl.seconds && !driver.ForcesHeadless()) {
      Engine* e = &engine;
      Backend* b = backend.get();
      const bool hosted = backend->DriveFrames([e, b](int steps) {
        b->PollEvents(*e);
        if (e->QuitRequested()) {
          e->Quit();
          return false;
        }
        // The steps before the last would be drawn over before anyone sees them.
        for (int i = 0; i < steps; ++i) e->Step(Engine::kFixedStep, i + 1 == steps);
        if (steps > 0) b->Present();
        return true;
      });
      if (hosted) {
        AnswerPageQueries(engine);
        // The host (a browser page) calls the frames from now on and outlives
        // this function: the engine and the backend stay as long as it runs.
        (void)engineOwner.release();
        (void)backend.release();
        Log::Info("reaper-row running on the host's frames");
        return 0;
      }
    }

    const bool fixedStep = cl.seconds.has_value() || !backend->RealTime() || driver.ForcesHeadless();
    // Without --seconds a headless or offscreen run plays at real speed
    // instead of spinning a core.
    const bool paceToRealTime = !cl.seconds.has_value() && !backend->RealTime() && !driver.ForcesHeadless();
    auto nextFrame = std::chrono::steady_clock::now();
    const long long frameLimit =
        driver.FrameLimit(cl.seconds ? static_cast<long long>(*cl.seconds / Engine::kFixedStep + 0.5) : -1);
    auto last = std::chrono::steady_clock::now();
    for (long long frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
      backend->PollEvents(engine);
      driver.AfterPoll(engine, frame);
      if (g_stopSignal.load()) {
        Log::Info("stop signal received; saving and quitting");
        engine.RequestQuit();
      }
      if (engine.QuitRequested()) break;
      float dt = Engine::kFixedStep;
      if (!fixedStep) {
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A long stall (window dragged, debugger) must not become one huge step.
        if (dt > 0.1f) dt = 0.1f;
        if (dt <= 0.0f) dt = Engine::kFixedStep;
      }
      dt = driver.FrameStep(frame, dt);
      // After the first frame, which started the game.
      if (frame == 1 && cl.openWindow) OpenWindowForShot(*cl.openWindow, cl.openScroll);
      engine.Step(dt);
      // The first frame read the tables.
      if (frame == 0 && StartFailure::Failed()) return StopOnDamagedData();
      backend->Present();
      driver.AfterFrame(engine, frame);
      if (frame == 0) {
        // Start-up as a player waits for it: from entering the program to the
        // first frame stepped and presented (store read, boot, first scene).
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
        Log::Info("first frame " + std::to_string(micros) + " us after start");
      }
      if (paceToRealTime) {
        nextFrame += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(nextFrame);
      }
    }
    if (cl.dumpScene) {
      std::string error;
      if (!WriteSceneDump(engine.GetScene(), *cl.dumpScene, error)) {
        std::fprintf(stderr, "reaper-row: --dump-scene: %s\n", error.c_str());
        exitCode = 1;
      }
    }
    engine.Quit();
    exitCode = driver.Finish(exitCode, g_stopSignal.load());
    if (cl.screenshot && !backend->SaveScreenshot(*cl.screenshot)) exitCode = 1;
    // The quit's save is the one that counts: a launcher or script must see
    // that the progress of this run did not reach the disk.
    if (const std::string& why = PrefStore::Current().LastFlushError(); !why.empty() && !g_restartForImport) {
      std::fprintf(stderr, "reaper-row: the game could not be saved in %s: %s\n", paths.saveDir.c_str(), why.c_str());
      exitCode = kExitSaveFailed;
    }
    Log::Info("reaper-row stopped");
  }
  Log::CloseFile();
  folderLock.Release();  // the restart below is this process again and locks anew
  if (g_restartForImport && !g_stopSignal.load()) {
    // The same command line, less a prepared store (the folder holds one now).
    std::vector<std::string> again{argv[0]};
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] == "--preset") {
        ++i;
        continue;
      }
      again.push_back(args[i]);
    }
    std::vector<char*> argvAgain;
    for (auto& a : again) argvAgain.push_back(a.data());
    argvAgain.push_back(nullptr);
    std::fflush(nullptr);
    execv("/proc/self/exe", argvAgain.data());
    std::fprintf(stderr, "reaper-row: cannot start again on the imported save: %s\n", std::strerror(errno));
    return 1;
  }
  if (exitCode == 0 && !g_stopSignal.load()) driver.RestartIfDue(argv[0]);
  return exitCode;
}

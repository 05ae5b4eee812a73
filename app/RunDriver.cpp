/*
 * Steers one run of the game: which clock it sees, what input it gets, and what is recorded,
 * replayed, auto-played or reported. Prepare comes first, since it creates the optional parts, and
 * the other methods act on whichever of them exist. As game seconds pass, the state is hashed and,
 * in a replay, compared with the recording. Finish sums this up in the log and the exit code.
 * RestartIfDue comes last, as it replaces the process.
 */
#include "app/RunDriver.h"

#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/run/Engine.h"
#include "engine/run/Input.h"
#include "engine/run/Screen.h"
#include "engine/run/Time.h"
#include "engine/store/PrefStore.h"
#include "game/core/CurrencyMgr.h"
#include "game/play/AutoPlayer.h"
#include "game/play/BalanceReport.h"
#include "game/play/StateHash.h"

namespace reaper {
namespace {

std::int64_t SystemMicros() {
  static const SystemWallClock system;
  return system.NowMicros();
}

// 1/60 s rounds to 16667, so a clock driven by such steps gains 20 microseconds over 60 frames.
std::int64_t StepMicros(float step) { return std::llround(static_cast<double>(step) * 1e6); }

std::string Text(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace

RunDriver::RunDriver(const CommandLine& line) : line_(line) {}

// Prepare hands WallClock a pointer to the member clock_; it has to be taken back before that
// member is gone.
RunDriver::~RunDriver() { WallClock::Inject(nullptr); }

// Picks the clock along the way: a replay starts at the recorded time, --clock-start and
// --autoplay use one that advances by frame steps, and other runs follow the system.
bool RunDriver::Prepare(const SavePaths& paths, std::string& error) {
  paths_ = paths;
  if (line_.replay) {
    std::error_code ec;
    if (std::filesystem::exists(paths.Prefs(), ec)) {
      error = "--replay plays on a store of its own, but " + paths.Prefs().string() +
              " exists: give a --save-dir without a store";
      return false;
    }
    recording_ = Recording::Load(*line_.replay, error);
    if (!recording_) return false;
    // The advertisement settings of the recorded run, read by the service at start.
    if (recording_->ads.empty())
      unsetenv("REAPER_ADS");
    else
      setenv("REAPER_ADS", recording_->ads.c_str(), 1);
    clock_.Set(recording_->bootClock);
    liveClock_ = false;
  } else if (line_.clockStart || line_.autoplay) {
    // A clock that moves with game time: a run with the same seed and start is the same run.
    clock_.Set(line_.clockStart ? std::llround(*line_.clockStart * 1e6) : SystemMicros());
    liveClock_ = false;
  } else {
    clock_.Set(SystemMicros());
  }
  WallClock::Inject(&clock_);
  if (line_.record) {
    recorder_ = std::make_unique<SessionRecorder>();
    if (!recorder_->Open(*line_.record, error)) return false;
  }
  if (line_.report) {
    report_ = std::make_unique<BalanceReport>(*line_.report, line_.resumeAt);
    if (!report_->Open(error)) return false;
  }
  if (line_.autoplay) {
    const AutoplayProfile profile = line_.autoplayProfile == "noads"    ? AutoplayProfile::NoAds
                                    : line_.autoplayProfile == "casual" ? AutoplayProfile::Casual
                                                                        : AutoplayProfile::Ads;
    autoplay_ = std::make_unique<AutoPlayer>(line_.seedGiven ? line_.seed : 1, line_.resumeAt, profile);
  }
  return true;
}

bool RunDriver::AfterStoreOpen(std::string& error) {
  PrefStore& store = PrefStore::Current();
  if (recording_) {
    if (!FillStore(store, recording_->startStore, error)) return false;
    // Written out at once, so that a store that cannot be written is reported here and not after a
    // whole replay.
    if (!store.Flush()) {
      error = "cannot write the replay's store " + paths_.Prefs().string();
      return false;
    }
  }
  return true;
}

// Gives the number of frames this process may run, with -1 for no limit; AfterFrame and Finish use
// the stored copy. A replay ignores fromSeconds and takes the recording's length. For --seconds
// 3600 at 1/60 s the total is 216000 frames; resumed at 600 s, 36000 are already played and 180000
// remain.
long long RunDriver::FrameLimit(long long fromSeconds) {
  if (recording_) {
    frameLimit_ = static_cast<long long>(recording_->frames.size());
  } else if (fromSeconds < 0) {
    frameLimit_ = -1;
  } else {
    // --seconds counts the whole autoplay; earlier sessions played part of it.
    const long long played = std::llround(line_.resumeAt / Engine::kFixedStep);
    frameLimit_ = fromSeconds > played ? fromSeconds - played : 0;
  }
  return frameLimit_;
}

void RunDriver::AfterBoot(Engine& engine) {
  width_ = Screen::Width();
  height_ = Screen::Height();
  if (recorder_) {
    recorder_->ListenToFocus(engine);
    // getenv gives null for an unset variable. The header then gets an empty text, which Prepare
    // turns back into an unset variable on replay.
    const char* ads = std::getenv("REAPER_ADS");
    recorder_->WriteHeader(seed_, width_, height_, ads ? ads : "", clock_.NowMicros(),
                           StoreLines(PrefStore::Current()));
  }
  if (line_.restartEveryMinutes) sessionFrames_ = std::llround(*line_.restartEveryMinutes * 60.0 / Engine::kFixedStep);
}

void RunDriver::ApplyEvent(Engine& engine, const RecordedEvent& e) {
  switch (e.kind) {
    case RecordedEvent::Kind::Down:
      Input::FeedPointerDown(e.finger, e.position);
      break;
    case RecordedEvent::Kind::Move:
      Input::FeedPointerMove(e.finger, e.position);
      break;
    case RecordedEvent::Kind::Up:
      Input::FeedPointerUp(e.finger, e.position);
      break;
    case RecordedEvent::Kind::CancelAll:
      Input::FeedCancelAll();
      break;
    case RecordedEvent::Kind::Zoom:
      Input::FeedZoom(e.zoom);
      break;
    case RecordedEvent::Kind::Focus:
      engine.SetFocus(e.focus);
      break;
    case RecordedEvent::Kind::Resize:
      Screen::SetSize(e.width, e.height);
      break;
  }
}

void RunDriver::AfterPoll(Engine& engine, long long frame) {
  if (recording_) {
    // nextEvent_ only moves forward, so an event is applied once. The loop stops at the first
    // event of a later frame, which relies on the events being in frame order.
    while (nextEvent_ < recording_->events.size() && recording_->events[nextEvent_].frame <= frame)
      ApplyEvent(engine, recording_->events[nextEvent_++]);
    return;
  }
  // Focus changes reach the recorder from the engine as they happen.
  (void)engine;
  // Compared with the size seen at the last poll, or at boot, so only a change is recorded; the
  // starting size is in the header.
  if (recorder_ && (Screen::Width() != width_ || Screen::Height() != height_))
    recorder_->NoteResize(Screen::Width(), Screen::Height());
  width_ = Screen::Width();
  height_ = Screen::Height();
}

// Sets the wall clock for the frame and returns the step to use. The clock is set before
// BeginFrame, so the recorder gets the new reading and not the previous frame's.
float RunDriver::FrameStep(long long frame, float liveStep) {
  float step = liveStep;
  if (recording_) {
    const auto& f = recording_->frames[static_cast<std::size_t>(frame)];
    step = f.step;
    clock_.Set(f.wall);
  } else if (liveClock_) {
    clock_.Set(SystemMicros());
  } else if (frame > 0) {
    // Frame 0 keeps the start time set in Prepare; the first advance comes with frame 1.
    clock_.Set(clock_.NowMicros() + StepMicros(step));
  }
  if (recorder_) recorder_->BeginFrame(frame, step, clock_.NowMicros());
  return step;
}

void RunDriver::CheckSecond(Engine& engine) {
  const long long second = nextSecond_++;
  const std::uint64_t hash = StateHash::OfGame(engine.GetScene());
  char line[128];
  const double gold = CurrencyMgr::HasInstance() ? CurrencyMgr::Instance().Gold() : 0.0;
  std::snprintf(line, sizeof line, "state at %llds: hash %016" PRIx64 " gold %.17g", second, hash, gold);
  Log::Info(line);
  if (recorder_) recorder_->NoteHash(second, hash);
  if (!recording_) return;
  while (nextHash_ < recording_->hashes.size() && recording_->hashes[nextHash_].second < second) ++nextHash_;
  if (firstDifferentSecond_) return;
  // The cursor now rests on the first entry not before this second. If the recording holds seconds
  // 1, 2 and 4, then at 3 it rests on 4, and 3 counts as a difference for lack of a hash.
  if (nextHash_ >= recording_->hashes.size() || recording_->hashes[nextHash_].second != second) {
    firstDifferentSecond_ = second;
    recordHasNoHash_ = true;
    replayedAtDifference_ = hash;
  } else if (recording_->hashes[nextHash_].value != hash) {
    firstDifferentSecond_ = second;
    recordedAtDifference_ = recording_->hashes[nextHash_].value;
    replayedAtDifference_ = hash;
  }
}

void RunDriver::AfterFrame(Engine& engine, long long frame) {
  ++framesRun_;
  // The small allowance covers rounding: sixty steps of 1/60 s may add up to a hair under 1. One
  // frame checks at most one second.
  if (Time::UnscaledNow() + 1e-9 >= static_cast<double>(nextSecond_)) CheckSecond(engine);
  const double played = line_.resumeAt + Time::UnscaledNow();
  if (autoplay_) autoplay_->AfterFrame(engine, played);
  if (report_) report_->AfterFrame(played);
  const bool lastFrame = frameLimit_ >= 0 && frame + 1 >= frameLimit_;
  // A session ending together with the run, or with a quit already asked for, must not restart.
  if (sessionFrames_ > 0 && frame + 1 >= sessionFrames_ && !lastFrame && !engine.QuitRequested()) {
    Log::Info("autoplay: quitting for a restart after " + std::to_string(*line_.restartEveryMinutes) +
              " game minutes; back in " + std::to_string(line_.awaySeconds) + " s");
    restartDue_ = true;
    engine.RequestQuit();
  }
}

int RunDriver::Finish(int exitCode, bool stopSignal) {
  const std::vector<std::string> endStore = StoreLines(PrefStore::Current());
  if (recorder_) recorder_->Finish(clock_.NowMicros(), framesRun_, endStore);
  if (report_) {
    std::string error;
    if (!report_->Finish(error)) {
      Log::Error("balance report: " + error);
      // A failed report sets 1 only if nothing else went wrong; a replay difference below replaces
      // whatever code stands.
      if (exitCode == 0) exitCode = 1;
    }
  }
  if (recording_) {
    const long long recordedSeconds = recording_->hashes.empty() ? 0 : recording_->hashes.back().second;
    const long long replayedSeconds = nextSecond_ - 1;
    char line[240];
    // One message is chosen, the most telling first: a differing or absent hash, frames not run,
    // hashes not reached, then the final store. Each test counts only when those before it found
    // nothing.
    if (firstDifferentSecond_ && recordHasNoHash_) {
      std::snprintf(line, sizeof line,
                    "replay differs from the recording first at game second %lld: the recording has no hash for "
                    "it (replayed %016" PRIx64 ")",
                    *firstDifferentSecond_, replayedAtDifference_);
    } else if (firstDifferentSecond_) {
      std::snprintf(line, sizeof line,
                    "replay differs from the recording first at game second %lld (recorded %016" PRIx64
                    ", replayed %016" PRIx64 ")",
                    *firstDifferentSecond_, recordedAtDifference_, replayedAtDifference_);
    } else if (framesRun_ < frameLimit_) {
      std::snprintf(line, sizeof line,
                    "replay stopped at game second %lld, after frame %lld of the recording's %lld: %s", replayedSeconds,
                    framesRun_, frameLimit_,
                    stopSignal ? "a stop signal (Ctrl+C or SIGTERM) ended it" : "the game asked to quit");
    } else if (replayedSeconds < recordedSeconds) {
      std::snprintf(line, sizeof line,
                    "replay ran all %lld frames of the recording to game second %lld, but the recording holds "
                    "hashes up to game second %lld",
                    frameLimit_, replayedSeconds, recordedSeconds);
    } else if (Text(endStore) != Text(recording_->endStore)) {
      std::snprintf(line, sizeof line,
                    "replay: the hashes of all %lld game seconds match, but the final store differs from the "
                    "recording's",
                    recordedSeconds);
    } else {
      line[0] = '\0';
      Log::Info("replay matches the recording: " + std::to_string(recordedSeconds) +
                " game seconds of hashes and the final store are the same");
    }
    if (line[0] != '\0') {
      Log::Error(line);
      exitCode = kExitReplayDiffers;
    }
  }
  Log::Info("run: " + std::to_string(framesRun_) + " frames this session");
  return exitCode;
}

void RunDriver::RestartIfDue(const char* argv0) {
  if (!restartDue_) return;
  (void)argv0;
  // A first session of 36000 frames gives 600 s played; a clock at 1700000600 with 600 s away
  // starts the next session at 1700001200.
  const double played = line_.resumeAt + static_cast<double>(framesRun_) * Engine::kFixedStep;
  const double clockAt = static_cast<double>(clock_.NowMicros()) / 1e6 + line_.awaySeconds;
  std::vector<std::string> args;
  args.push_back("reaper-row");
  // The same command line, but the clock and the play time go on from here;
  // a prepared store started the first session only (the folder holds the
  // game's own store now, which --preset would refuse).
  const std::vector<std::string>& given = line_.args;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (given[i] == "--clock-start" || given[i] == "--resume-at" || given[i] == "--preset") {
      // Skips the option's value too. Dropping the old pairs keeps the list from growing with each
      // restart.
      ++i;
      continue;
    }
    args.push_back(given[i]);
  }
  char number[64];
  std::snprintf(number, sizeof number, "%.6f", clockAt);
  args.push_back("--clock-start");
  args.push_back(number);
  std::snprintf(number, sizeof number, "%.6f", played);
  args.push_back("--resume-at");
  args.push_back(number);
  std::vector<char*> argv;
  // These pointers reach into args, which must not change from here to execv. The list ends with a
  // null pointer, as execv requires.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // execv discards text still waiting in stdio buffers, so they are flushed first. /proc/self/exe
  // names the very program that is running, wherever it was called from.
  std::fflush(nullptr);
  execv("/proc/self/exe", argv.data());
  std::fprintf(stderr, "reaper-row: cannot start again for the restart: %s\n", std::strerror(errno));
}

}  // namespace reaper

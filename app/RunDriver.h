#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SavePaths.h"
#include "engine/base/WallClock.h"
#include "game/play/SessionRecording.h"

namespace reaper {

class Engine;
class AutoPlayer;
class BalanceReport;

// What the play tools add to the frame loop of the executable: the wall
// clock of each frame (the system's, one that moves with game time, or the
// recording's), the state hash of each game second, the recording or the
// replay of a run, the autoplay with its restarts and the balance report.
// The loop calls it at fixed points; each call is cheap when no tool is on.
class RunDriver {
 public:
  explicit RunDriver(const CommandLine& line);
  ~RunDriver();
  RunDriver(const RunDriver&) = delete;
  RunDriver& operator=(const RunDriver&) = delete;

  // Before the log and the store are opened: loads a recording to replay,
  // opens the one to write. false with `error` when the run cannot start.
  bool Prepare(const SavePaths& paths, std::string& error);
  // After the store is opened: a replay puts the recorded store in place; a
  // recording notes the store it starts from.
  bool AfterStoreOpen(std::string& error);

  // The seed of the run: the recording's when replaying, else `chosen`.
  std::uint64_t Seed(std::uint64_t chosen) {
    seed_ = recording_ ? recording_->seed : chosen;
    return seed_;
  }
  int Width() const { return recording_ ? recording_->width : line_.width; }
  int Height() const { return recording_ ? recording_->height : line_.height; }
  bool ForcesHeadless() const { return recording_.has_value(); }
  // Frames to run (-1: until quit), given the count from --seconds.
  long long FrameLimit(long long fromSeconds);

  void AfterBoot(Engine& engine);
  // After the backend's events: notes size changes (recording) or applies
  // the recorded events of this frame (replay).
  void AfterPoll(Engine& engine, long long frame);
  // The time step of the frame about to run; also sets its wall-clock reading.
  float FrameStep(long long frame, float liveStep);
  void AfterFrame(Engine& engine, long long frame);
  // The exit code of a replay that differs from its recording or ended before it.
  static constexpr int kExitReplayDiffers = 3;

  // After the engine's quit callbacks saved the game: finishes the recording,
  // checks the replay, writes the report. `stopSignal`: the run was ended by
  // Ctrl+C or SIGTERM. Returns the exit code.
  int Finish(int exitCode, bool stopSignal);
  // When the autoplay quit for a restart: starts the game again as a new
  // process, from the store, after the time away. Returns only on failure.
  void RestartIfDue(const char* argv0);

 private:
  void ApplyEvent(Engine& engine, const RecordedEvent& e);
  void CheckSecond(Engine& engine);

  CommandLine line_;
  SavePaths paths_;
  ManualWallClock clock_;
  bool liveClock_ = true;  // the system clock read once per frame
  std::optional<Recording> recording_;
  std::size_t nextEvent_ = 0;
  std::size_t nextHash_ = 0;
  std::optional<long long> firstDifferentSecond_;
  bool recordHasNoHash_ = false;  // the first difference is a second the recording did not hash
  std::uint64_t recordedAtDifference_ = 0, replayedAtDifference_ = 0;
  std::vector<Recording::Hash> replayHashes_;
  std::unique_ptr<SessionRecorder> recorder_;
  std::unique_ptr<AutoPlayer> autoplay_;
  std::unique_ptr<BalanceReport> report_;
  long long nextSecond_ = 1;
  int width_ = 0, height_ = 0;
  long long sessionFrames_ = -1;  // frames until the autoplay quits for a restart
  bool restartDue_ = false;
  long long framesRun_ = 0;
  long long frameLimit_ = -1;
  std::uint64_t seed_ = 0;
};

}  // namespace reaper

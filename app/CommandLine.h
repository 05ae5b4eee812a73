#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"

namespace reaper {

struct CommandLine {
  std::optional<BackendKind> backend;  // unset: window when a display is there, else headless
  std::optional<double> seconds;       // game seconds to run at the fixed step, then quit
  std::optional<std::filesystem::path> saveDir;
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> dumpScene;  // the scene tree as JSON at the end of the run
  std::optional<std::string> preset;               // a prepared store to start a new save folder with
  std::optional<std::int32_t> language;            // --language: the stored choice to write, a language number
  std::optional<std::string> quality;              // "auto", "high" or "low" for this run, not stored
  std::optional<std::string> openWindow;           // a window opened once the game runs (screenshots)
  double openScroll = 0.0;                         // canvas units its list is scrolled down
  std::uint64_t seed = 0;
  bool seedGiven = false;
  bool sizeGiven = false;
  int width = 750;
  int height = 1334;
  // Play tools: a recording of the run, the replay of one, the player inside
  // the game and its balance report.
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> replay;
  std::optional<std::filesystem::path> report;
  bool autoplay = false;
  // --autoplay=PROFILE: "ads" (plain --autoplay), "noads" or "casual".
  std::string autoplayProfile = "ads";
  std::optional<double> restartEveryMinutes;  // game minutes between quitting and starting again
  double awaySeconds = 600.0;                 // wall-clock time away at each restart
  std::optional<double> clockStart;           // Unix seconds: the wall clock starts there and moves with game time
  double resumeAt = 0.0;                      // game seconds played before this process (set by restarts)
  bool dumpPrefs = false;
  bool exportSave = false;                          // print the progress as one line of text, then exit
  std::optional<std::filesystem::path> importSave;  // a file holding such a line, to replace the progress with
  std::vector<std::string> args;                    // as given, for a restart that runs the same command line
  bool help = false;
  bool version = false;
};

struct ParseResult {
  std::optional<CommandLine> line;
  std::string error;  // set when line is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace reaper

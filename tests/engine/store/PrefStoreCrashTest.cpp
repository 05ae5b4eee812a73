#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/store/PrefStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace reaper {
namespace {

using test::LogCapture;
using test::TempDir;

constexpr int kKeysPerKind = 100;

// State n: every key is derived from n, so a mix of two states shows.
void WriteState(PrefStore& store, int n) {
  store.SetInt("n", n);
  for (int i = 0; i < kKeysPerKind; ++i) {
    const std::string index = std::to_string(i);
    store.SetInt("Grave_1_" + index + "_LEVEL", n * 7 + i);
    store.SetFloat("House_1_" + index + "_UNLOCK_LEFT", static_cast<float>(n) + static_cast<float>(i) * 0.25f);
    store.SetString("Grave_1_" + index + "_UNLOCK_STATE", "state-" + std::to_string(n) + "-" + index);
  }
}

// Empty (0) or one complete state m; -1 when keys disagree.
int StateOf(const PrefStore& store, std::string& why) {
  if (store.Size() == 0) return 0;
  const int n = store.GetInt("n", -1);
  if (store.Size() != 1 + 3 * kKeysPerKind) {
    why = "holds " + std::to_string(store.Size()) + " keys";
    return -1;
  }
  for (int i = 0; i < kKeysPerKind; ++i) {
    const std::string index = std::to_string(i);
    if (store.GetInt("Grave_1_" + index + "_LEVEL", -1) != n * 7 + i ||
        store.GetFloat("House_1_" + index + "_UNLOCK_LEFT", -1.0f) !=
            static_cast<float>(n) + static_cast<float>(i) * 0.25f ||
        store.GetString("Grave_1_" + index + "_UNLOCK_STATE") != "state-" + std::to_string(n) + "-" + index) {
      why = "key set " + index + " does not belong to state " + std::to_string(n);
      return -1;
    }
  }
  return n;
}

// The forked writer: goes on from the state on disk, flushing state after
// state and reporting each one that Flush confirmed, until it is killed.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
  Log::SetConsoleEnabled(false);
  PrefStore store;
  (void)store.Open(file);
  for (int n = store.GetInt("n", 0) + 1;; ++n) {
    WriteState(store, n);
    if (!store.Flush()) _exit(3);
    if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

// Reads the writer's reports until `count` more arrived (or the pipe stays
// silent for 5 s); returns false when the writer died or hung.
bool AwaitReports(int fd, int count, int& lastConfirmed) {
  for (int got = 0; got < count;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return false;
    int n = 0;
    if (::read(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return false;
    lastConfirmed = std::max(lastConfirmed, n);
    ++got;
  }
  return true;
}

// Kills a writer at random moments, again and again, and checks after each
// kill that the store reloads as exactly one complete state, no older than
// the last flush the writer saw confirmed. Each kill comes after 0 to 2
// confirmed flushes plus a random pause of up to about two flushes (a flush
// of this store takes some 10 ms here, most of it in fsync), so it lands
// anywhere in the writer's loop.
TEST(PrefStoreCrash, KilledWritersAlwaysLeaveTheLastConfirmedStateOrANewerOne) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> flushesFirst(0, 2);
  std::uniform_int_distribution<int> pauseMicros(0, 20000);
  const auto start = std::chrono::steady_clock::now();
  int lastConfirmed = 0;
  int rounds = 0;
  int recovered = 0;
  // At least 20 kills, however slow the disk: fewer would mean little. Past
  // those, as many as 12 s allow.
  constexpr int kFewestRounds = 20;
  for (;
       rounds < 200 && (rounds < kFewestRounds || std::chrono::steady_clock::now() - start < std::chrono::seconds(12));
       ++rounds) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      RunWriter(file, fds[1]);
    }
    ::close(fds[1]);
    const bool alive = AwaitReports(fds[0], flushesFirst(random), lastConfirmed);
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicros(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(alive && WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    int n = 0;
    while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) lastConfirmed = std::max(lastConfirmed, n);
    ::close(fds[0]);

    LogCapture log;
    PrefStore store;
    if (store.Open(file) == PrefStore::OpenResult::Recovered) ++recovered;
    std::string why;
    const int m = StateOf(store, why);
    ASSERT_GE(m, 0) << "round " << rounds << ": the store " << why;
    ASSERT_GE(m, lastConfirmed) << "round " << rounds << ": a confirmed flush was lost";
    ASSERT_EQ(log.ErrorCount(), 0) << "round " << rounds << ":\n" << log.Dump();
  }
  RecordProperty("rounds", rounds);
  RecordProperty("recovered", recovered);
  RecordProperty("lastConfirmed", lastConfirmed);
}

}  // namespace
}  // namespace reaper

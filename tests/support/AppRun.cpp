/*
 * Runs the built game as a child process through the shell and gives tests its output and exit
 * code. One path blocks and collects output through a pipe; the other forks, sends output to a
 * file and needs a later wait to reap the child. The remaining helpers read files back for
 * comparison.
 */
#include "support/AppRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace reaper::test {

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
    // and the string reopened: it's becomes 'it'\''s'.
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

AppRunResult RunReaperRow(const std::string& args, const std::string& env) {
  const std::string cmd = (env.empty() ? "" : env + " ") + ShellQuote(REAPER_APP_PATH) + " --assets " +
                          ShellQuote(REAPER_ASSETS_DIR) + " " + args + " 2>&1";
  AppRunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  // The exit code stays -1 here, which no finished run can give.
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  // Death by signal 9 gives 137, as a shell would report it.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

pid_t StartReaperRow(const std::string& args, const std::filesystem::path& outFile, const std::string& env) {
  // exec: the shell becomes the game, so the id is the game's.
  const std::string cmd = "exec " + (env.empty() ? "" : "env " + env + " ") + ShellQuote(REAPER_APP_PATH) +
                          " --assets " + ShellQuote(REAPER_ASSETS_DIR) + " " + args + " >" +
                          ShellQuote(outFile.string()) + " 2>&1";
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit skips the exit handlers and stdio buffers inherited from
    // the parent.
    _exit(127);
  }
  return pid;
}

int WaitReaperRow(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadText(entry.path());
  return files;
}

}  // namespace reaper::test

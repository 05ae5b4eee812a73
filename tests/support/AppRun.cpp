/*
 * Runs the app through a shell pipe and hands tests its merged output and exit code.
 */
#include "support/AppRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace reaper::test {

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  // A single quote cannot be escaped inside single quotes, so each one closes the string, adds \'
  // and reopens it: a'b becomes 'a'\''b'.
  for (char c : s) {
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
  // Without a pipe, exitCode keeps its default of -1.
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  // Death by signal becomes 128 plus its number, so SIGKILL (9) gives 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace reaper::test

// SPDX-License-Identifier: MIT
#include "support/image_magick.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace korvane_test {

// Runs ImageMagick's convert as a child process: the probe goes through the shell, while a
// conversion forks and execs directly, so its arguments need no shell quoting.
bool HaveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

bool Convert(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = "convert";
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    execvp("convert", argv.data());
    // Reached only when execvp fails; the parent turns 127 into false, and _exit leaves the
    // parent's copied exit handlers and stdio buffers alone.
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace korvane_test

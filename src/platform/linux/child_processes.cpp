// SPDX-License-Identifier: MIT
#include "platform/child_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Ends a child and waits until it has: a box still dying holds the game's window and lock, which
// the next game started at once would take for a copy still running.
void EndChild(pid_t child) {
  if (::kill(child, SIGKILL) != 0) return;
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

// The only child processes the programs have are the message boxes SDL forks on X11, which
// would stay on the screen, holding the game's lock, after the game itself ended. Found through
// Linux's list of the main thread's children; nothing happens where there is none.
void EndChildren() {
  char path[64] = "/proc/self/task/";
  size_t at = std::strlen(path);
  char digits[16];
  size_t count = 0;
  for (unsigned pid = static_cast<unsigned>(::getpid()); pid != 0 || count == 0; pid /= 10) {
    digits[count++] = static_cast<char>('0' + pid % 10);
  }
  while (count > 0) path[at++] = digits[--count];
  std::memcpy(path + at, "/children", sizeof "/children");
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  char list[512];
  const ssize_t got = ::read(fd, list, sizeof list - 1);
  ::close(fd);
  pid_t child = 0;
  for (ssize_t i = 0; i < got; ++i) {
    if (list[i] >= '0' && list[i] <= '9') {
      child = child * 10 + (list[i] - '0');
    } else {
      if (child > 0) EndChild(child);
      child = 0;
    }
  }
  if (child > 0) EndChild(child);
}

}  // namespace platform

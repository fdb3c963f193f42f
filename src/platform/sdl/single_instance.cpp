// SPDX-License-Identifier: MIT
#include "platform/sdl/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr int kConnectTries = 40;  // the first copy may still be starting: 2 s in all
constexpr useconds_t kConnectPauseUs = 50000;

// A folder only this user can write to, or none.
bool Private(const std::string& folder) {
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool Address(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

void AskToRaise(const std::string& socketPath) {
  sockaddr_un address;
  if (!Address(socketPath, &address)) return;
  for (int attempt = 0; attempt < kConnectTries; ++attempt) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const char request[] = "raise\n";
      [[maybe_unused]] ssize_t sent = send(fd, request, sizeof request - 1, MSG_NOSIGNAL);
      close(fd);
      return;
    }
    close(fd);
    usleep(kConnectPauseUs);
  }
}

}  // namespace

std::string SingleInstance::Folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return runtime;
  const std::string folder = "/tmp/korvane-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  return folder;
}

bool SingleInstance::AnotherCopyRuns() {
  if (lockFd_ >= 0) return false;
  const std::string folder = Folder();
  if (!Private(folder)) return false;
  const std::string lockPath = folder + "/korvane.lock";
  socketPath_ = folder + "/korvane.sock";
  lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return false;
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    close(lockFd_);
    lockFd_ = -1;
    if (errno != EWOULDBLOCK) return false;
    AskToRaise(socketPath_);
    return true;
  }
  // The lock is ours, so a socket left behind is stale.
  unlink(socketPath_.c_str());
  sockaddr_un address;
  if (!Address(socketPath_, &address)) return false;
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ >= 0 &&
      (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
       listen(listenFd_, 4) != 0)) {
    close(listenFd_);
    listenFd_ = -1;
  }
  return false;
}

bool SingleInstance::TakeRaiseRequest() {
  if (listenFd_ < 0) return false;
  bool asked = false;
  for (int fd; (fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    asked = true;
    close(fd);
  }
  return asked;
}

SingleInstance::~SingleInstance() {
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(socketPath_.c_str());
  }
  // Closing releases the lock; the file stays, as removing it would race a starting copy.
  if (lockFd_ >= 0) close(lockFd_);
}

}  // namespace platform::sdl

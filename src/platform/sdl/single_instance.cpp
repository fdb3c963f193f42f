// SPDX-License-Identifier: MIT
#include "platform/sdl/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/printable.h"

namespace platform::sdl {
namespace {

// Decides through an flock on a file whether this process is the first copy, and carries a raise
// request between copies over a Unix socket. AnotherCopyRuns checks the folder, then tries the
// lock: the loser connects to the socket and sends, the winner binds it and listens.
// TakeRaiseRequest, on the winner's side, picks those connections up. Trouble with the folder, the
// lock file or listening goes to problem_ and gives false, as for a first copy.
constexpr int kConnectTries = 40;  // the first copy may still be starting: 2 s in all
constexpr useconds_t kConnectPauseUs = 50000;

// Why the folder cannot hold the lock: it must be this user's own, with mode 0700, so that no
// one else can put a lock or a socket there. Empty when it can.
std::string Untrusted(const std::string& folder) {
  struct stat info {};
  // XDG_RUNTIME_DIR comes from outside: shown escaped.
  const std::string shown = Printable(folder);
  if (lstat(folder.c_str(), &info) != 0) return shown + ": " + std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return shown + ": not a folder";
  if (info.st_uid != getuid()) return shown + ": belongs to another user";
  if ((info.st_mode & 077) != 0) return shown + ": open to other users (not mode 0700)";
  return {};
}

bool Address(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // The path needs room for its closing zero byte too, hence >=.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool AskToRaise(const std::string& socketPath) {
  sockaddr_un address;
  if (!Address(socketPath, &address)) return false;
  for (int attempt = 0; attempt < kConnectTries; ++attempt) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connecting fails while the first copy holds the lock but does not listen yet; each try uses
    // a fresh socket.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      const char request[] = "raise\n";
      // Without MSG_NOSIGNAL, a peer that has already closed would end this process with SIGPIPE.
      const bool sent = send(fd, request, sizeof request - 1, MSG_NOSIGNAL) > 0;
      close(fd);
      return sent;
    }
    close(fd);
    usleep(kConnectPauseUs);
  }
  return false;
}

}  // namespace

std::string SingleInstance::Folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return runtime;
  const std::string folder = "/tmp/korvane-" + std::to_string(getuid());
  // This fails when the folder exists already; Untrusted then judges whatever stands there.
  mkdir(folder.c_str(), 0700);
  return folder;
}

bool SingleInstance::AnotherCopyRuns() {
  if (lockFd_ >= 0) return false;
  problem_.clear();
  raised_ = false;
  const std::string folder = Folder();
  if (std::string why = Untrusted(folder); !why.empty()) {
    problem_ = why + "; running without the one-copy check";
    return false;
  }
  const std::string lockPath = folder + "/korvane.lock";
  socketPath_ = folder + "/korvane.sock";
  lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) {
    problem_ =
        Printable(lockPath) + ": " + std::strerror(errno) + "; running without the one-copy check";
    return false;
  }
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(lockFd_);
    lockFd_ = -1;
    if (error != EWOULDBLOCK) {
      problem_ = Printable(lockPath) + ": cannot be locked: " + std::strerror(error) +
                 "; running without the one-copy check";
      return false;
    }
    raised_ = AskToRaise(socketPath_);
    return true;
  }
  // The lock is ours, so a socket left behind is stale.
  unlink(socketPath_.c_str());
  sockaddr_un address;
  const char* reason = "the path is too long";
  if (Address(socketPath_, &address)) {
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ >= 0 &&
        (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
         listen(listenFd_, 4) != 0)) {
      reason = std::strerror(errno);
      close(listenFd_);
      listenFd_ = -1;
    } else if (listenFd_ < 0) {
      reason = std::strerror(errno);
    }
  }
  if (listenFd_ < 0) {
    problem_ = Printable(socketPath_) + ": cannot listen: " + reason +
               "; a later start will not bring this window to the front";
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
  {
    std::lock_guard lock(watchMutex_);
    waiting_.store(false, std::memory_order_release);
  }
  taken_.notify_one();
  return asked;
}

bool SingleInstance::WakeOnRequest(std::function<void()> wake) {
  if (watcher_.joinable()) return true;
  if (listenFd_ < 0) return false;
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) return false;
  wake_ = std::move(wake);
  try {
    watcher_ = std::thread(&SingleInstance::Watch, this);
  } catch (const std::system_error&) {
    close(stopPipe_[0]);
    close(stopPipe_[1]);
    stopPipe_[0] = stopPipe_[1] = -1;
    return false;
  }
  return true;
}

// Sleeps in poll until a later copy connects or the end is asked for: the game's loop is not
// woken to look for requests that are not there.
void SingleInstance::Watch() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) return;  // the socket is gone
    std::unique_lock lock(watchMutex_);
    waiting_.store(true, std::memory_order_release);
    if (wake_) wake_();
    taken_.wait(lock, [this] { return stopping_ || !waiting_.load(std::memory_order_acquire); });
    if (stopping_) return;
  }
}

SingleInstance::~SingleInstance() {
  if (watcher_.joinable()) {
    {
      std::lock_guard lock(watchMutex_);
      stopping_ = true;
    }
    taken_.notify_one();
    const char end = 0;
    static_cast<void>(write(stopPipe_[1], &end, 1));
    watcher_.join();
    close(stopPipe_[0]);
    close(stopPipe_[1]);
  }
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(socketPath_.c_str());
  }
  // Closing releases the lock; the file stays, as removing it would race a starting copy.
  if (lockFd_ >= 0) close(lockFd_);
}

}  // namespace platform::sdl

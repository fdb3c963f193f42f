// SPDX-License-Identifier: MIT
#pragma once
// One running copy per user: the first copy holds a lock file and listens on a socket beside
// it; a later copy finds the lock taken and asks the first, through the socket, to come to
// the front. Both live in $XDG_RUNTIME_DIR, or /tmp/korvane-$UID without one; a folder that
// is not this user's own with mode 0700 is never used.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::sdl {

class SingleInstance {
 public:
  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another copy runs; it has then been asked to come to the front. False when this
  // is the first copy, or when the folder for the lock cannot be used (the check is skipped).
  bool AnotherCopyRuns();
  // After AnotherCopyRuns: why the lock or the socket could not be used, in one line naming the
  // path; empty when they could.
  const std::string& Problem() const { return problem_; }
  // After AnotherCopyRuns gave true: whether the other copy took the request to come forward.
  bool Raised() const { return raised_; }
  // True when a later copy has asked since the last call.
  bool TakeRaiseRequest();
  // From now on a thread waits for a later copy's request and calls wake (from that thread)
  // when one is waiting, once until TakeRaiseRequest takes it; false when there is no socket
  // or no thread could be started. A second call keeps the first's wake.
  bool WakeOnRequest(std::function<void()> wake);
  // After WakeOnRequest: whether a request waits to be taken, without a system call.
  bool RequestWaiting() const { return waiting_.load(std::memory_order_acquire); }

  // The folder of the lock and the socket for this user.
  static std::string Folder();

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string socketPath_;
  std::string problem_;
  bool raised_ = false;
  // The watcher of the socket, and how it is told to end (a pipe in its poll) and to look again.
  void Watch();
  std::thread watcher_;
  int stopPipe_[2] = {-1, -1};
  std::mutex watchMutex_;
  std::condition_variable taken_;
  std::atomic<bool> waiting_{false};
  bool stopping_ = false;
  std::function<void()> wake_;
};

}  // namespace platform::sdl

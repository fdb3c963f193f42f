// SPDX-License-Identifier: MIT
#pragma once
// One running copy per user: the first copy holds a lock file and listens on a socket beside
// it; a later copy finds the lock taken and asks the first, through the socket, to come to
// the front. Both live in $XDG_RUNTIME_DIR, or /tmp/korvane-$UID without one.
#include <string>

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
  // True when a later copy has asked since the last call.
  bool TakeRaiseRequest();

  // The folder of the lock and the socket for this user.
  static std::string Folder();

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string socketPath_;
};

}  // namespace platform::sdl

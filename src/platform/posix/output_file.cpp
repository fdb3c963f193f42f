// SPDX-License-Identifier: MIT
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/printable.h"
#include "platform/stop_signals.h"

namespace platform {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The mode a plain fopen would have given, since the temporary file is made private. The mask
// is read by setting it, for the instant between two calls; no other thread of ours makes files.
mode_t CreatedMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary files not yet renamed into place, for a signal handler to remove. Slots are
// filled name first and folder last, so the handler never sees half a slot.
struct PendingSlot {
  std::atomic<int> folderFd{-1};
  char name[256] = {};
};
constexpr int kPendingSlots = 128;  // an extract holds up to 99 at once
PendingSlot pendingSlots[kPendingSlots];

int RegisterPending(int folderFd, const std::string& name) {
  if (name.size() >= sizeof pendingSlots[0].name) return -1;
  for (int i = 0; i < kPendingSlots; ++i) {
    if (pendingSlots[i].folderFd.load() != -1) continue;
    std::memcpy(pendingSlots[i].name, name.c_str(), name.size() + 1);
    pendingSlots[i].folderFd.store(folderFd);
    return i;
  }
  return -1;  // more outputs at once than slots: such a file is not removed on a signal
}

void UnregisterPending(int slot) {
  if (slot >= 0) pendingSlots[slot].folderFd.store(-1);
}

// A hidden name no one can guess: six random letters and digits, as mkstemp gives.
std::string TemporaryName(const std::string& name) {
  static const char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getentropy(random, sizeof random) != 0) {
    static unsigned counter = 0;
    const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
    for (size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  // Short enough to stay a legal name whatever the target's length.
  std::string temporary = "." + name.substr(0, 200) + ".";
  for (unsigned char byte : random) temporary += kLetters[byte % (sizeof kLetters - 1)];
  return temporary;
}

std::string KindFault(const struct stat& info) {
  return std::string("it is ") + KindOf(info.st_mode);
}

// Standard output's first fault is told once, by the write that met it.
struct StandardOutputState {
  bool faultTold = false;
};
StandardOutputState standardOutput;

std::string StandardOutputFault(int error) {
  standardOutput.faultTold = true;
  return std::string("cannot write standard output: ") + std::strerror(error);
}

}  // namespace

std::string TargetFault(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  if (!S_ISLNK(info.st_mode)) return KindFault(info);
  // A link is replaced, but not one that stands for a device or a pipe (/dev/stdout): the
  // user meant that, and replacing it would break it for everyone.
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return std::string("it is a link to ") + KindOf(info.st_mode);
}

std::string TargetFault(int folderFd, const std::string& name) {
  struct stat info {};
  if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
      S_ISREG(info.st_mode)) {
    return {};
  }
  if (!S_ISLNK(info.st_mode)) return KindFault(info);
  if (::fstatat(folderFd, name.c_str(), &info, 0) != 0 || S_ISREG(info.st_mode)) return {};
  return std::string("it is a link to ") + KindOf(info.st_mode);
}

void RemovePendingOutputs() {
  for (PendingSlot& slot : pendingSlots) {
    const int folderFd = slot.folderFd.load();
    if (folderFd >= 0) ::unlinkat(folderFd, slot.name, 0);
  }
}

std::string OutputFile::Fail(int error) { return Fail(error, std::strerror(error)); }

std::string OutputFile::Fail(int error, const std::string& reason) {
  if (fault_.empty()) {
    fault_ = "cannot write " + Printable(path_) + ": " + reason;
    faultErrno_ = error;
  }
  return fault_;
}

std::string OutputFile::Open(const std::string& path) {
  Discard();
  path_ = path;
  fault_.clear();
  faultErrno_ = 0;
  published_ = false;
  if (path.empty()) return Fail(ENOENT);
  Folder folder;
  if (!folder.Open(FolderOf(path)).empty()) return Fail(errno);
  return OpenIn(std::move(folder), BaseOf(path));
}

std::string OutputFile::Open(const Folder& folder, const std::string& name) {
  Discard();
  path_ = folder.PathOf(name);
  fault_.clear();
  faultErrno_ = 0;
  published_ = false;
  if (name.empty()) return Fail(ENOENT);
  Folder own = folder.Duplicate();
  if (!own.IsOpen()) return Fail(EBADF);
  return OpenIn(std::move(own), name);
}

std::string OutputFile::OpenIn(Folder folder, const std::string& name) {
  folder_ = std::move(folder);
  name_ = name;
  if (std::string kind = TargetFault(folder_.Fd(), name_); !kind.empty()) return Fail(EINVAL, kind);

  int error = 0;
  {
    // A stop signal between making the file and noting it would leave the file behind.
    const StopSignalsHeld held;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temporary_ = TemporaryName(name_);
      fd_ = ::openat(folder_.Fd(), temporary_.c_str(),
                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      error = errno;
      if (fd_ < 0 && error != EEXIST) break;
    }
    if (fd_ >= 0) pendingSlot_ = RegisterPending(folder_.Fd(), temporary_);
  }
  if (fd_ < 0) {
    temporary_.clear();
    return Fail(error);
  }

  // A file replaced keeps what it was: its owner where the user may give it (root may, and a
  // user may keep a group of theirs), then its mode, which a change of owner would clear.
  struct stat old {};
  if (::fstatat(folder_.Fd(), name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(old.st_mode)) {
    struct stat made {};
    if (::fstat(fd_, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
      if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int kept = ::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
      }
    }
    ::fchmod(fd_, old.st_mode & 0777);
  } else {
    ::fchmod(fd_, CreatedMode());
  }
  return {};
}

std::string OutputFile::Write(const void* data, size_t size) {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t wrote = ::write(fd_, at, size);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    at += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return {};
}

std::string OutputFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t wrote = ::pwrite(fd_, at, size, static_cast<off_t>(offset));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    at += wrote;
    offset += static_cast<uint64_t>(wrote);
    size -= static_cast<size_t>(wrote);
  }
  return {};
}

std::string OutputFile::Publish() {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  // A full disk can hold back its refusal until the data reaches it.
  if (::fsync(fd_) != 0) return Fail(errno);
  if (published_) return {};
  // Something may have been put at the target since the file was opened.
  if (std::string kind = TargetFault(folder_.Fd(), name_); !kind.empty()) {
    return Fail(EINVAL, kind);
  }
  if (::renameat(folder_.Fd(), temporary_.c_str(), folder_.Fd(), name_.c_str()) != 0) {
    return Fail(errno);
  }
  published_ = true;
  UnregisterPending(pendingSlot_);
  pendingSlot_ = -1;
  // The rename is durable once its folder is; a failure here loses nothing written.
  ::fsync(folder_.Fd());
  return {};
}

std::string OutputFile::Close() {
  if (fd_ < 0 && fault_.empty()) return {};
  // Each step keeps its fault in fault_, the first of them returned below.
  static_cast<void>(Publish());
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && fault_.empty()) static_cast<void>(Fail(errno));
  }
  const std::string fault = fault_;
  Discard();
  return fault;
}

void OutputFile::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!published_ && !temporary_.empty()) ::unlinkat(folder_.Fd(), temporary_.c_str(), 0);
  UnregisterPending(pendingSlot_);
  pendingSlot_ = -1;
  temporary_.clear();
  folder_.Close();
}

std::string WriteFileSafely(const std::string& path, const void* data, size_t size) {
  OutputFile file;
  if (std::string fault = file.Open(path); !fault.empty()) return fault;
  static_cast<void>(file.Write(data, size));  // a fault of the write is also Close's
  return file.Close();
}

std::string WriteFileSafely(const Folder& folder, const std::string& name, const void* data,
                            size_t size) {
  OutputFile file;
  if (std::string fault = file.Open(folder, name); !fault.empty()) return fault;
  static_cast<void>(file.Write(data, size));  // a fault of the write is also Close's
  return file.Close();
}

std::string WriteStandardOutput(std::string_view text) {
  if (standardOutput.faultTold) return std::string("cannot write standard output");
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    return StandardOutputFault(errno);
  }
  if (std::fflush(stdout) != 0) return StandardOutputFault(errno);
  return {};
}

std::string CloseStandardOutput() {
  // Flushed rather than closed: a program started with its standard output closed has nothing
  // to tell when it wrote nothing there.
  const bool flushed = std::fflush(stdout) == 0;
  if (standardOutput.faultTold || (flushed && std::ferror(stdout) == 0)) return {};
  return StandardOutputFault(flushed ? EIO : errno);
}

}  // namespace platform

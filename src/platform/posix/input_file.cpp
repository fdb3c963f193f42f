// SPDX-License-Identifier: MIT
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printable.h"

namespace platform {
namespace {

std::string Fault(const std::string& name, const std::string& reason) {
  return "cannot read " + Printable(name) + ": " + reason;
}

std::string KindFault(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Whole mebibytes are shown as such: 2097152 gives "2 MiB", while 1048577 gives "1048577 bytes".
std::string LimitText(size_t limit) {
  constexpr size_t kMiB = 1024 * 1024;
  if (limit >= kMiB && limit % kMiB == 0) return std::to_string(limit / kMiB) + " MiB";
  return std::to_string(limit) + " bytes";
}

int OpenFlags(const InputOptions& options) {
  int flags = O_RDONLY | O_CLOEXEC;
  if (options.regularOnly) flags |= O_NONBLOCK;
  if (!options.followLinks) flags |= O_NOFOLLOW;
  return flags;
}

// Empty, or the reason the file cannot be read.
std::string OpenChecked(const std::string& path, const InputOptions& options, int* fd,
                        struct stat* info) {
  *fd = ::open(path.c_str(), OpenFlags(options));
  // With O_NOFOLLOW, open reports a link at the end of the path as ELOOP, whose system text would
  // speak of too many levels of links.
  if (*fd < 0) {
    if (errno == ELOOP && !options.followLinks) return "it is a symbolic link";
    return std::strerror(errno);
  }
  std::string fault;
  if (::fstat(*fd, info) != 0) {
    fault = std::strerror(errno);
  } else if (S_ISDIR(info->st_mode) || (options.regularOnly && !S_ISREG(info->st_mode))) {
    // A folder can be opened read-only, so it has to be refused here even when regularOnly is off.
    // Other kinds are refused only with regularOnly.
    fault = KindFault(info->st_mode);
  } else if (S_ISREG(info->st_mode) && static_cast<uint64_t>(info->st_size) > options.limit) {
    // Known before a byte is read.
    fault = "it is larger than " + LimitText(options.limit);
  }
  // Every fault found after the open passes through here, so a caller given a reason has no
  // descriptor to close.
  if (!fault.empty()) {
    ::close(*fd);
    *fd = -1;
    return fault;
  }
  if (options.regularOnly) {
    // Opened without blocking only so that a FIFO could not hold up the open itself.
    ::fcntl(*fd, F_SETFL, ::fcntl(*fd, F_GETFL) & ~O_NONBLOCK);
  }
  return {};
}

}  // namespace

// Reads to the end of the input and leaves fd open for the caller. The limit is checked here as
// well as at opening, since a pipe has no size to check and a file may grow while it is read.
std::string ReadBounded(int fd, const std::string& name, size_t limit, std::string* bytes) {
  bytes->clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      bytes->clear();
      return Fault(name, std::strerror(error));
    }
    if (got == 0) return {};
    // Checked before appending, so bytes never holds more than limit. With a limit of 100000, a
    // first read of 65536 fits and a second of the same size would make 131072, which is refused;
    // exactly 100000 is accepted.
    if (bytes->size() + static_cast<size_t>(got) > limit) {
      bytes->clear();
      return Fault(name, "it is larger than " + LimitText(limit));
    }
    bytes->append(buffer, static_cast<size_t>(got));
  }
}

std::string ReadFileBounded(const std::string& path, const InputOptions& options,
                            std::string* bytes) {
  bytes->clear();
  int fd = -1;
  struct stat info {};
  if (std::string reason = OpenChecked(path, options, &fd, &info); !reason.empty()) {
    return Fault(path, reason);
  }
  std::string fault = ReadBounded(fd, path, options.limit, bytes);
  ::close(fd);
  return fault;
}

// On success the caller owns *fd and must close it. A fault is the bare reason, without the
// "cannot read" and name that ReadFileBounded adds.
std::string OpenRegularFile(const std::string& path, const InputOptions& options, int* fd,
                            uint64_t* size) {
  InputOptions regular = options;
  regular.regularOnly = true;
  struct stat info {};
  if (std::string fault = OpenChecked(path, regular, fd, &info); !fault.empty()) return fault;
  *size = static_cast<uint64_t>(info.st_size);
  return {};
}

// May return fewer bytes than asked for, and 0 at the end of the input, so a caller wanting a full
// buffer has to call again.
int64_t ReadSome(int fd, void* data, size_t size, std::string* reason) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    *reason = std::strerror(errno);
    return -1;
  }
}

void CloseInput(int fd) { ::close(fd); }

// Taken from the descriptor, not the path, so it describes the file being read even if another has
// since taken its name.
std::optional<FileStamp> StampOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// The file calls on POSIX: every step in a folder is taken relative to its descriptor.
#include "platform/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>  // renameat2
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/stop_signals.h"

namespace platform {
namespace {

calls::Kind KindOf(mode_t mode) {
  using calls::Kind;
  if (S_ISREG(mode)) return Kind::kRegular;
  if (S_ISDIR(mode)) return Kind::kFolder;
  if (S_ISLNK(mode)) return Kind::kLink;
  if (S_ISFIFO(mode)) return Kind::kFifo;
  if (S_ISCHR(mode)) return Kind::kCharacterDevice;
  if (S_ISBLK(mode)) return Kind::kBlockDevice;
  if (S_ISSOCK(mode)) return Kind::kSocket;
  return Kind::kOther;
}

bool Failed(calls::Failure* failure) {
  failure->error = errno;
  failure->text = std::strerror(errno);
  return false;
}

// The same, for a call that gives a count or a descriptor.
int Lost(calls::Failure* failure) {
  Failed(failure);
  return -1;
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
  bool isFolder = false;
  char name[256] = {};
};
constexpr int kPendingSlots = 128;  // an extract holds up to 99 at once
PendingSlot pendingSlots[kPendingSlots];

int RegisterPending(int folderFd, const std::string& name, bool isFolder = false) {
  if (name.size() >= sizeof pendingSlots[0].name) return -1;
  for (int i = 0; i < kPendingSlots; ++i) {
    if (pendingSlots[i].folderFd.load() != -1) continue;
    std::memcpy(pendingSlots[i].name, name.c_str(), name.size() + 1);
    pendingSlots[i].isFolder = isFolder;
    pendingSlots[i].folderFd.store(folderFd);
    return i;
  }
  return -1;  // more outputs at once than slots: such a file is not removed on a signal
}

}  // namespace

void RemovePendingOutputs() {
  // The files first, then the folders they were in.
  for (const bool folders : {false, true}) {
    for (PendingSlot& slot : pendingSlots) {
      const int folderFd = slot.folderFd.load();
      if (folderFd >= 0 && slot.isFolder == folders) {
        ::unlinkat(folderFd, slot.name, folders ? AT_REMOVEDIR : 0);
      }
    }
  }
}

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

std::optional<FileStamp> StampOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

namespace calls {

const bool kLinksReplaced = true;

Kind KindAt(const std::string& path, bool followLinks) {
  struct stat info {};
  const int got = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  return got == 0 ? KindOf(info.st_mode) : Kind::kNothing;
}

Kind KindAt(int folderFd, const std::string& name, bool followLinks) {
  struct stat info {};
  if (::fstatat(folderFd, name.c_str(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
    return Kind::kNothing;
  }
  return KindOf(info.st_mode);
}

int CreatePending(const Folder& folder, const std::string& name, int* slot, Failure* failure) {
  // A stop signal between making the file and noting it would leave the file behind.
  const StopSignalsHeld held;
  const int fd =
      ::openat(folder.Fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Lost(failure);
  *slot = RegisterPending(folder.Fd(), name);
  return fd;
}

bool MakePendingFolder(const Folder& folder, const std::string& name, int* slot,
                       Failure* failure) {
  const StopSignalsHeld held;
  if (::mkdirat(folder.Fd(), name.c_str(), 0700) != 0) return Failed(failure);
  *slot = RegisterPending(folder.Fd(), name, true);
  return true;
}

int NotePending(const Folder& folder, const std::string& name) {
  return RegisterPending(folder.Fd(), name);
}

bool RenameFolder(const Folder& folder, const std::string& from, const std::string& to,
                  bool exchange, Failure* failure) {
  const int at = folder.Fd();
#ifdef RENAME_EXCHANGE
  const unsigned flags = exchange ? RENAME_EXCHANGE : RENAME_NOREPLACE;
  if (::renameat2(at, from.c_str(), at, to.c_str(), flags) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return Failed(failure);
#endif
  // Where the system cannot swap two names (the page's file system), the folder there steps
  // aside first, then takes from's name once the new one is in its place.
  if (!exchange) {
    if (::renameat(at, from.c_str(), at, to.c_str()) != 0) return Failed(failure);
    return true;
  }
  const std::string aside = from + ".old";
  if (::renameat(at, to.c_str(), at, aside.c_str()) != 0) return Failed(failure);
  if (::renameat(at, from.c_str(), at, to.c_str()) != 0) {
    Failed(failure);
    ::renameat(at, aside.c_str(), at, to.c_str());
    return false;
  }
  if (::renameat(at, aside.c_str(), at, from.c_str()) != 0) return Failed(failure);
  return true;
}

void ForgetPending(int slot) {
  if (slot >= 0) pendingSlots[slot].folderFd.store(-1);
}

void TakeOver(const Folder& folder, const std::string& name, int fd) {
  // Its owner where the user may give it (root may, and a user may keep a group of theirs),
  // then its mode, which a change of owner would clear.
  struct stat old {};
  if (::fstatat(folder.Fd(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(old.st_mode)) {
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid)) {
      if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int kept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
      }
    }
    ::fchmod(fd, old.st_mode & 0777);
  } else {
    ::fchmod(fd, CreatedMode());
  }
}

int64_t WriteSome(int fd, const void* data, size_t size, Failure* failure) {
  for (;;) {
    const ssize_t wrote = ::write(fd, data, size);
    if (wrote >= 0) return wrote;
    if (errno != EINTR) return Lost(failure);
  }
}

bool Truncate(int fd, uint64_t size, Failure* failure) {
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0 ||
      ::lseek(fd, static_cast<off_t>(size), SEEK_SET) < 0) {
    Lost(failure);
    return false;
  }
  return true;
}

int64_t WriteSomeAt(int fd, uint64_t offset, const void* data, size_t size, Failure* failure) {
  for (;;) {
    const ssize_t wrote = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    if (wrote >= 0) return wrote;
    if (errno != EINTR) return Lost(failure);
  }
}

bool Flush(int fd, Failure* failure) { return ::fsync(fd) == 0 || Failed(failure); }

bool Replace(const Folder& folder, const std::string& from, const std::string& to,
             Failure* failure) {
  if (::renameat(folder.Fd(), from.c_str(), folder.Fd(), to.c_str()) != 0) return Failed(failure);
  // The rename is durable once its folder is; a failure here loses nothing written.
  ::fsync(folder.Fd());
  return true;
}

void Remove(const Folder& folder, const std::string& name) {
  ::unlinkat(folder.Fd(), name.c_str(), 0);
}

bool CloseOutput(int fd, Failure* failure) { return ::close(fd) == 0 || Failed(failure); }

void RandomBytes(unsigned char* bytes, size_t count) {
  if (::getentropy(bytes, count) == 0) return;
  static unsigned counter = 0;
  const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
}

void StandardOutputAsBytes() {}

bool IsSeparator(char c) { return c == '/'; }

size_t NameLength(const std::string& name) { return name.size(); }

const char* const kNameLengthUnit = "bytes";

std::string ComparedName(const std::string& name) { return name; }

int OpenForReading(const std::string& path, bool nonBlocking, bool followLinks, Kind* kind,
                   uint64_t* size, Failure* failure) {
  const int flags =
      O_RDONLY | O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0) | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return Lost(failure);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int lost = Lost(failure);
    ::close(fd);
    return lost;
  }
  *kind = KindOf(info.st_mode);
  *size = static_cast<uint64_t>(info.st_size);
  return fd;
}

void EndNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

bool SeekStream(std::FILE* stream, uint64_t offset) {
  if (offset > uint64_t(std::numeric_limits<off_t>::max())) return false;
  return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace calls
}  // namespace platform

// SPDX-License-Identifier: MIT
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/printable.h"

namespace platform {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The mode a plain fopen would have given, since mkstemp makes the file private. The mask is
// read by setting it, for the instant between two calls; no other thread of ours makes files.
mode_t CreatedMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is durable once its folder is; a failure here loses nothing written
  ::close(fd);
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
  if (!S_ISLNK(info.st_mode)) return std::string("it is ") + KindOf(info.st_mode);
  // A link is replaced, but not one that stands for a device or a pipe (/dev/stdout): the
  // user meant that, and replacing it would break it for everyone.
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return std::string("it is a link to ") + KindOf(info.st_mode);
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
  if (std::string kind = TargetFault(path); !kind.empty()) return Fail(EINVAL, kind);

  // Hidden, and short enough to stay a legal name whatever the target's length.
  temporary_ = FolderOf(path) + "/." + BaseOf(path).substr(0, 200) + ".XXXXXX";
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temporary_.clear();
    return Fail(errno);
  }
  ::fchmod(fd_, CreatedMode());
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
  if (std::string kind = TargetFault(path_); !kind.empty()) return Fail(EINVAL, kind);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return Fail(errno);
  published_ = true;
  SyncFolder(FolderOf(path_));
  return {};
}

std::string OutputFile::Close() {
  if (fd_ < 0 && fault_.empty()) return {};
  Publish();
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && fault_.empty()) Fail(errno);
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
  if (!published_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::string WriteFileSafely(const std::string& path, const void* data, size_t size) {
  OutputFile file;
  if (std::string fault = file.Open(path); !fault.empty()) return fault;
  file.Write(data, size);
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

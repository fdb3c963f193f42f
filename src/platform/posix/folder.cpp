// SPDX-License-Identifier: MIT
#include "platform/folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/printable.h"

namespace platform {

Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

void Folder::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string Folder::Open(const std::string& path, bool followLinks) {
  Close();
  path_ = path;
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  fd_ = ::open(path.empty() ? "." : path.c_str(), flags);
  if (fd_ >= 0) return {};
  const int error = errno;  // kept for the caller, which may tell it its own way
  std::string fault = "cannot open " + Printable(path) + ": " + std::strerror(error);
  // O_NOFOLLOW on a link gives ELOOP, or ENOTDIR with O_DIRECTORY; say what it is.
  struct stat info {};
  if (!followLinks && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    fault = "cannot open " + Printable(path) + ": it is a symbolic link";
  }
  errno = error;
  return fault;
}

std::string Folder::Make(const std::string& path) {
  Close();
  path_ = path;
  int at = ::open(!path.empty() && path[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) {
    const int error = errno;
    std::string fault = "cannot open " + Printable(path) + ": " + std::strerror(error);
    errno = error;
    return fault;
  }
  for (size_t start = 0; start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (::mkdirat(at, part.c_str(), 0777) != 0 && errno != EEXIST) {
      const int error = errno;
      ::close(at);
      errno = error;  // kept for the caller, which may tell it its own way
      return "cannot make " + Printable(path) + ": " + std::strerror(error);
    }
    const int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    ::close(at);
    if (next < 0) {
      errno = error;
      return "cannot make " + Printable(path) + ": " + std::strerror(error);
    }
    at = next;
  }
  fd_ = at;
  return {};
}

std::string Folder::MakeIn(const Folder& parent, const std::string& name, bool* made) {
  Close();
  path_ = parent.PathOf(name);
  const bool created = ::mkdirat(parent.Fd(), name.c_str(), 0777) == 0;
  if (made != nullptr) *made = created;
  if (!created && errno != EEXIST) {
    const int error = errno;
    std::string fault = "cannot make " + Printable(path_) + ": " + std::strerror(error);
    errno = error;
    return fault;
  }
  fd_ = ::openat(parent.Fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ >= 0) return {};
  const int error = errno;
  std::string fault = "cannot open " + Printable(path_) + ": " + std::strerror(error);
  errno = error;
  return fault;
}

Folder Folder::Duplicate() const {
  Folder copy;
  copy.path_ = path_;
  if (fd_ >= 0) copy.fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  return copy;
}

std::string Folder::PathOf(const std::string& name) const {
  if (path_.empty() || path_ == ".") return name;
  return path_.back() == '/' ? path_ + name : path_ + "/" + name;
}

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

}  // namespace platform

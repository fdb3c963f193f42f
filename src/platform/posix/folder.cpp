// SPDX-License-Identifier: MIT
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/printable.h"

namespace platform {

// Open, Make and MakeIn each call this first, so one Folder can be pointed at a new place without
// leaking the old descriptor. Setting fd_ to -1 makes a second call do nothing.
void Folder::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Returns an empty string on success, otherwise a message with errno still holding the cause.
// Without followLinks only the last part of the path is refused as a link; links earlier in it are
// still followed.
std::string Folder::Open(const std::string& path, bool followLinks, bool /*removable*/) {
  Close();
  path_ = path;
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
  fd_ = ::open(path.empty() ? "." : path.c_str(), flags);
  if (fd_ >= 0) return {};
  // Building the message and the lstat below may change errno, so it is saved here and put back
  // before returning.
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

// Walks the path one part at a time, making each folder if needed and opening it relative to the
// one before. fd_ is set only when the whole walk succeeds, so a failure leaves the Folder closed.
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
  // For "/a//b/" the parts are "", "a", "" and "b"; the empty ones are skipped. For "a/b" the last
  // start is 4, past the size of 3, which ends the loop.
  for (size_t start = 0; start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    // EEXIST is let through even if the name is not a folder, because the O_DIRECTORY open below
    // then fails with the reason.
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

// Tells through made, which may be null, whether this call created the folder. One already there
// is accepted, but O_NOFOLLOW keeps a link of that name from leading elsewhere.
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
  // The copy has its own descriptor, closed apart from this one. If fcntl fails, its fd_ is -1 and
  // it counts as not open.
  if (fd_ >= 0) copy.fd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  return copy;
}

namespace {

EntryType TypeOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryType::kRegular;
  if (S_ISDIR(mode)) return EntryType::kFolder;
  if (S_ISLNK(mode)) return EntryType::kLink;
  if (S_ISFIFO(mode)) return EntryType::kFifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryType::kDevice;
  if (S_ISSOCK(mode)) return EntryType::kSocket;
  return EntryType::kOther;
}

}  // namespace

std::string ListFolder(const std::string& path, std::vector<FolderEntry>* entries) {
  entries->clear();
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) return std::strerror(errno);
  for (;;) {
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // must be zero before each call.
    errno = 0;
    const dirent* found = ::readdir(folder);
    if (found == nullptr) break;
    const std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    // An entry that cannot be examined, such as one removed since it was listed, is left out
    // rather than failing the list. Links are reported as links.
    if (::fstatat(::dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entries->push_back({name, TypeOf(info.st_mode), static_cast<uint64_t>(info.st_size)});
  }
  const int error = errno;
  ::closedir(folder);
  // A listing cut short is emptied, so the caller never takes part of a folder for all of it.
  if (error != 0) {
    entries->clear();
    return std::strerror(error);
  }
  return {};
}

std::string MakeFolders(const std::string& path, bool* made) {
  std::error_code error;
  *made = std::filesystem::create_directories(path, error);
  return error ? error.message() : std::string();
}

void RemoveEmptyFolder(const std::string& path) { ::rmdir(path.c_str()); }

std::string SystemNameFault(const std::string&) { return {}; }

NameLimit::NameLimit(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path at = fs::absolute(folder, error);
  // pathconf needs a path that exists, so this climbs to the nearest one: for "/a/b/c" with only
  // "/a" there, it asks about "/a". The root is its own parent, which ends the climb.
  while (!fs::exists(at, error) && at.has_parent_path() && at != at.parent_path()) {
    at = at.parent_path();
  }
  const long longest = ::pathconf(at.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 on failure or where there is no limit; NAME_MAX stands in then.
  longest_ = longest > 0 ? static_cast<size_t>(longest) : NAME_MAX;
}

}  // namespace platform

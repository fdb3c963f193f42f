// SPDX-License-Identifier: MIT
#include "platform/settings_medium.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/folder.h"
#include "platform/output_file.h"
#include "platform/settings_text.h"

namespace platform {

struct SettingsKeyRecord {
  std::string folder;
  int lockFd = -1;  // the lock file of lockedValue, held until the key is closed
  std::string lockedValue;
  // The key's folder, held from its creation on, so that values are written into this very
  // folder whatever is put in its place meanwhile.
  Folder handle;
};

namespace {

// A key's record is the handle the caller holds: made here, freed by CloseKey. Made before its
// fields are, as the heap that the state lines report depends on the order.
SettingsKey NewHandle() { return std::make_unique<SettingsKeyRecord>().release(); }

// A well-formed value is 15 bytes; reading a little more is enough to see that a file is longer.
constexpr size_t kValueReadLimit = 32;

uint32_t ErrorFor(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return kSettingsAccessDenied;
    case ENOENT:
    case ENOTDIR:
    case EEXIST:  // a file stands where a key's folder should be
      return kSettingsPathNotFound;
    case ENOSPC:
    case EDQUOT:
      return kSettingsDiskFull;
    case ELOOP:
      return kSettingsStoppedOnLink;
    default:
      return kSettingsWriteFault;
  }
}

// mkstemp's names for the value: "." + name + "." and six letters or digits.
bool IsOwnTemporary(const std::string& file, const std::string& name) {
  const std::string prefix = "." + name + ".";
  if (file.size() != prefix.size() + 6 || file.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  return std::all_of(file.begin() + static_cast<std::ptrdiff_t>(prefix.size()), file.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A temporary file this much older than now belongs to no write still running: a write takes
// milliseconds, and even a stopped game is resumed within this time or is gone.
constexpr auto kStaleAfter = std::chrono::hours(1);

// A write killed between making its temporary file and renaming it leaves the file behind;
// the next write of the value clears them away. Another game's write may be between the two
// steps at this moment: without the value's lock only stale files go.
void RemoveLeftovers(const std::string& folder, const std::string& name, bool locked) {
  std::error_code error;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    const std::string file = item.path().filename().string();
    if (!IsOwnTemporary(file, name) || !item.is_regular_file(error)) continue;
    const auto written = std::filesystem::last_write_time(item.path(), error);
    if (error) continue;
    if (locked || now - written > kStaleAfter) std::filesystem::remove(item.path(), error);
  }
}

std::string LockFileName(const std::string& name) { return "." + name + ".lock"; }

}  // namespace

void SpellSettingsRoot(std::string*) {}  // a folder's path as given

// Any folder will do.
std::string SettingsRootFault(const std::string&) { return {}; }

std::string SettingsRootHelp() {
  return "root of the settings store (default: ${XDG_CONFIG_HOME:-$HOME/.config}/korvane/registry)";
}

std::string DefaultSettingsRoot() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The base directory rules ignore an empty or relative XDG_CONFIG_HOME.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/korvane/registry";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : ".";
  }
  return std::string(home) + "/.config/korvane/registry";
}

uint32_t OpenMediumKey(SettingsKey parent, const std::string& subKey, bool create, SettingsKey* key,
                       bool* created) {
  auto folderOf = [&] {
    return (parent != nullptr ? parent->folder : SettingsRoot()) + "/" + subKey;
  };
  if (!create) {
    const std::string folder = folderOf();
    std::error_code error;
    // Nothing is done through a link: what lies behind it is not this store's.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error))) {
      return kSettingsStoppedOnLink;
    }
    if (!std::filesystem::is_directory(folder, error)) {
      return error && error != std::errc::no_such_file_or_directory ? ErrorFor(error.value())
                                                                    : kSettingsFileNotFound;
    }
    *key = NewHandle();
    (*key)->folder = folder;
    return kSettingsOk;
  }
  // Each key's folder is opened below its parent's, the root's made and opened once.
  Folder root;
  if (parent == nullptr && !root.Make(SettingsRoot()).empty()) return ErrorFor(errno);
  const Folder& base = parent != nullptr ? parent->handle : root;
  Folder handle;
  if (!handle.MakeIn(base, subKey, created).empty()) {
    const int error = errno;
    // Opening a link without following it fails with ENOTDIR as well as ELOOP: say what it is.
    struct stat info {};
    if (::fstatat(base.Fd(), subKey.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode)) {
      return kSettingsStoppedOnLink;
    }
    return ErrorFor(error);
  }

  SettingsKey made = NewHandle();
  made->folder = folderOf();
  made->handle = std::move(handle);
  *key = made;
  return kSettingsOk;
}

uint32_t WriteMediumValue(SettingsKey key, const std::string& name, uint32_t value) {
  const std::string line = DwordLine(value);

  // Written beside the value and renamed over it, so a crash leaves the old value or the new.
  OutputFile file;
  std::string fault =
      key->handle.IsOpen() ? file.Open(key->handle, name) : file.Open(key->folder + "/" + name);
  if (fault.empty()) {
    static_cast<void>(file.Write(line));  // a fault of the write is also Close's
    fault = file.Close();
  }
  if (!fault.empty()) {
    // The file rules refuse a folder at the target without an errno of their own.
    struct stat info {};
    const std::string path = key->folder + "/" + name;
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return kSettingsIsFolder;
    return ErrorFor(file.FaultErrno());
  }
  RemoveLeftovers(key->folder, name, key->lockFd >= 0 && key->lockedValue == name);
  return kSettingsOk;
}

uint32_t ReadMediumValue(SettingsKey key, const std::string& name, uint32_t* value) {
  const std::string path = key->folder + "/" + name;
  // Non-blocking, so that a pipe standing in for the value cannot hang the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return kSettingsFileNotFound;
    return errno == EACCES ? kSettingsAccessDenied : kSettingsReadFault;
  }
  struct stat info {};
  char text[kValueReadLimit];
  ssize_t length = -1;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) length = ::read(fd, text, sizeof text);
  ::close(fd);

  if (length < 0 || !ParseDwordLine(text, static_cast<size_t>(length), value)) {
    return kSettingsInvalidData;
  }
  return kSettingsOk;
}

uint32_t RemoveMediumValue(SettingsKey key, const std::string& name) {
  const std::string path = key->folder + "/" + name;
  if (::unlink(path.c_str()) != 0) {
    return errno == ENOENT ? kSettingsFileNotFound : ErrorFor(errno);
  }
  // Not synced: a removal lost in a crash leaves the old value, which is still a good one.
  return kSettingsOk;
}

uint32_t LockMediumValue(SettingsKey key, const std::string& name) {
  if (key->lockFd >= 0) return kSettingsInvalidParameter;  // one value's lock a key
  // The lock file is never replaced or removed, so that every game locks the same file; it is
  // empty, and O_NOFOLLOW keeps a planted link from making it anything else.
  const std::string path = key->folder + "/" + LockFileName(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return ErrorFor(errno);
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(fd);
    return ErrorFor(error);
  }
  key->lockFd = fd;
  key->lockedValue = name;
  return kSettingsOk;
}

void CloseMediumKey(SettingsKey key) {
  const std::unique_ptr<SettingsKeyRecord> record(key);
  if (record->lockFd >= 0) ::close(record->lockFd);  // which releases the lock
}

}  // namespace platform

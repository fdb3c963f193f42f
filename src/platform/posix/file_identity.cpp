// SPDX-License-Identifier: MIT
// A file is told by its device and inode.
#include <sys/stat.h>

#include "platform/folder.h"
#include "platform/same_file.h"

namespace platform {
namespace {

FileIdentity Of(const struct stat& info) {
  return {static_cast<unsigned long long>(info.st_dev),
          static_cast<unsigned long long>(info.st_ino), {}};
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return Of(info);
}

std::optional<FileIdentity> IdentifyOutput(const std::string& path) {
  if (auto there = IdentifyFile(path)) return there;
  // Nothing there, or a dangling link, which is replaced where it stands.
  struct stat info {};
  if (BaseOf(path).empty() || ::stat(FolderOf(path).c_str(), &info) != 0) return std::nullopt;
  FileIdentity identity = Of(info);
  identity.name = BaseOf(path);
  return identity;
}

std::optional<FileIdentity> IdentifyIn(const Folder& folder, const std::string& name) {
  struct stat info {};
  if (!folder.IsOpen() || ::fstatat(folder.Fd(), name.c_str(), &info, 0) != 0) {
    return std::nullopt;
  }
  return Of(info);
}

std::optional<FileIdentity> IdentifyDescriptor(int fd) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return std::nullopt;
  // A pipe or a terminal is no file an output could be written over.
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  return Of(info);
}

}  // namespace platform

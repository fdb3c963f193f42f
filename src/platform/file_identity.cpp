// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include "platform/same_file.h"

namespace platform {

// Tells files apart by device and inode number, links followed, so two paths or hard links to one
// file give equal pairs.
std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat info {};
  // A dangling link fails here too, since stat looks at its target.
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino)};
}

}  // namespace platform

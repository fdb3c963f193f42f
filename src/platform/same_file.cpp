// SPDX-License-Identifier: MIT
#include "platform/same_file.h"

#include <sys/stat.h>

#include "platform/folder.h"
#include "platform/printable.h"

namespace platform {
namespace {

FileIdentity Of(const struct stat& info) {
  return {static_cast<unsigned long long>(info.st_dev),
          static_cast<unsigned long long>(info.st_ino), {}};
}

std::string Shown(const NamedFile& file) {
  return file.fd >= 0 ? file.role : file.role + " " + Printable(file.path);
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

std::optional<FileIdentity> IdentifyDescriptor(int fd) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return std::nullopt;
  // A pipe or a terminal is no file an output could be written over.
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  return Of(info);
}

std::string SameFileFault(const std::vector<NamedFile>& inputs,
                          const std::vector<NamedFile>& outputs) {
  struct Known {
    const NamedFile* file;
    FileIdentity identity;
  };
  std::vector<Known> known;
  for (const NamedFile& input : inputs) {
    auto identity = input.fd >= 0 ? IdentifyDescriptor(input.fd) : IdentifyFile(input.path);
    if (identity) known.push_back({&input, *identity});
  }
  for (const NamedFile& output : outputs) {
    const auto identity = IdentifyOutput(output.path);
    if (!identity) continue;
    for (const Known& other : known) {
      if (*identity == other.identity) {
        return Shown(output) + " is the same file as " + Shown(*other.file);
      }
    }
    known.push_back({&output, *identity});
  }
  return {};
}

}  // namespace platform

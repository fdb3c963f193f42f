// SPDX-License-Identifier: MIT
#pragma once
// An output that is the same file as an input, or as another output, would destroy what the
// program is about to read or has just written. Files are the same when they share a device
// and an inode, however their paths are spelt and through whatever links.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path, links followed; none when nothing is there.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// A file the program reads or writes, as the user named it ("--script", "s.txt").
struct NamedFile {
  std::string role;
  std::string path;
};

// Empty when every output is a file of its own; else one line naming the output and the file
// it would overwrite: "--trace s.txt is the same file as --script s.txt".
std::string SameFileFault(const std::vector<NamedFile>& inputs,
                          const std::vector<NamedFile>& outputs);

}  // namespace platform

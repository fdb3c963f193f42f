// SPDX-License-Identifier: MIT
#pragma once
// An output that is the same file as an input, or as another output, would destroy what the
// program is about to read or has just written. Files are the same when they share a device
// and an inode, however their paths are spelt and through whatever links; an output that is
// not there yet is the same as another when both name one name in the same folder ("./x" and
// "x"), the folder again known by its device and inode.
#include <optional>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace platform {

struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  // Empty for a file that is there; for one not there yet, its name, and device and inode are
  // its folder's.
  std::string name;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path, links followed; none when nothing is there.
std::optional<FileIdentity> IdentifyFile(const std::string& path);
// The same for a file the program will write: when nothing is there, its folder and its name
// (a dangling link: where it points); none when the folder is not there either.
std::optional<FileIdentity> IdentifyOutput(const std::string& path);
// The file at name in a folder held open, links followed; none when nothing is there.
std::optional<FileIdentity> IdentifyIn(const Folder& folder, const std::string& name);
// The file an open descriptor reads.
std::optional<FileIdentity> IdentifyDescriptor(int fd);

// A file the program reads or writes, as the user named it ("--script", "s.txt"); or, with fd
// set, an open descriptor ("standard input").
struct NamedFile {
  std::string role;
  std::string path;
  int fd = -1;
};

// Empty when every output is a file of its own; else one line naming the output and the file
// it would overwrite: "--trace s.txt is the same file as --script s.txt" (a descriptor is
// named by its role alone: "... is the same file as standard input"), or the first output whose
// name the system would change ("cannot write t.json.: the name ends in a dot or a space, ...").
[[nodiscard]] std::string SameFileFault(const std::vector<NamedFile>& inputs,
                                        const std::vector<NamedFile>& outputs);

}  // namespace platform

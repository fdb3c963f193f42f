// SPDX-License-Identifier: MIT
#include "platform/same_file.h"

#include "platform/file_calls.h"
#include "platform/printable.h"

namespace platform {
namespace {

std::string Shown(const NamedFile& file) {
  return file.fd >= 0 ? file.role : file.role + " " + PrintablePath(file.path);
}

}  // namespace

std::optional<FileIdentity> IdentifyOutput(const std::string& path) {
  if (auto there = IdentifyFile(path)) return there;
  // Nothing there, or a dangling link, which is replaced where it stands.
  if (BaseOf(path).empty()) return std::nullopt;
  std::optional<FileIdentity> identity = IdentifyFile(FolderOf(path));
  if (!identity) return std::nullopt;
  identity->name = calls::ComparedName(BaseOf(path));
  return identity;
}

std::string SameFileFault(const std::vector<NamedFile>& inputs,
                          const std::vector<NamedFile>& outputs) {
  struct Known {
    const NamedFile* file;
    FileIdentity identity;
  };
  // A name the system would change (on Windows a trailing dot, a device's name) could be
  // another output's file under a spelling no comparison sees: refused first, for all of them.
  for (const NamedFile& output : outputs) {
    if (std::string fault = SystemNameFault(BaseOf(output.path)); !fault.empty()) {
      return "cannot write " + Printable(output.path) + ": " + fault;
    }
  }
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

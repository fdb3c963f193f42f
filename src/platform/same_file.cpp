// SPDX-License-Identifier: MIT
#include "platform/same_file.h"

#include "platform/printable.h"

namespace platform {

std::string SameFileFault(const std::vector<NamedFile>& inputs,
                          const std::vector<NamedFile>& outputs) {
  struct Known {
    const NamedFile* file;
    FileIdentity identity;
  };
  std::vector<Known> known;
  for (const NamedFile& input : inputs) {
    if (auto identity = IdentifyFile(input.path)) known.push_back({&input, *identity});
  }
  for (const NamedFile& output : outputs) {
    const auto identity = IdentifyFile(output.path);
    for (const Known& other : known) {
      if (identity && *identity == other.identity) {
        return output.role + " " + Printable(output.path) + " is the same file as " +
               other.file->role + " " + Printable(other.file->path);
      }
    }
    if (identity) known.push_back({&output, *identity});
  }
  // Outputs not on disk yet have no identity: the same path named twice is the same file.
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (outputs[i].path == outputs[j].path && !IdentifyFile(outputs[i].path)) {
        return outputs[i].role + " " + Printable(outputs[i].path) + " is the same file as " +
               outputs[j].role + " " + Printable(outputs[j].path);
      }
    }
  }
  return {};
}

}  // namespace platform

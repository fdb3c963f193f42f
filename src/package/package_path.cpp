#include "package/package.h"
#include "platform/program.h"

namespace {

// Set by --data; empty means the file beside the executable.
std::string packagePathOverride;

}  // namespace

std::string PackagePath() {
  if (!packagePathOverride.empty()) return packagePathOverride;
  // Without a known folder the file is looked for at the root, as a module name without a
  // folder would give.
  std::string folder = platform::ProgramFolder();
  return (folder.empty() ? std::string("/") : folder) + "Data.pkg";
}

void SetPackagePath(const std::string& path) { packagePathOverride = path; }

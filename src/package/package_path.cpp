// SPDX-License-Identifier: MIT
#include <filesystem>
#include <system_error>

#include "package/package.h"
#include "platform/program.h"

namespace {

// Set by --data; empty means the package is looked for.
std::string packagePathOverride;

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string FindPackage(const std::string& programFolder, const std::string& dataFolder) {
  namespace fs = std::filesystem;
  // Without a known folder the file is looked for at the root, as a module name without a
  // folder would give.
  const fs::path program = programFolder.empty() ? fs::path("/") : fs::path(programFolder);
  const fs::path beside = program / "Data.pkg";
  if (IsFile(beside) || dataFolder.empty()) return beside.string();
  // A relative data folder is taken from the program's folder, so that an installed tree can
  // be moved or unpacked anywhere and still find its data.
  const fs::path installed = (program / dataFolder / "Data.pkg").lexically_normal();
  return IsFile(installed) ? installed.string() : beside.string();
}

std::string PackagePath() {
  if (!packagePathOverride.empty()) return packagePathOverride;
  return FindPackage(platform::ProgramFolder(), KORVANE_DATA_FOLDER);
}

void SetPackagePath(const std::string& path) { packagePathOverride = path; }

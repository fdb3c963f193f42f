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

std::vector<std::string> PackagePlaces(const std::string& programFolder,
                                       const std::string& dataFolder) {
  namespace fs = std::filesystem;
  // Without a known folder the file is looked for at the root, as a module name without a
  // folder would give.
  const fs::path program = programFolder.empty() ? fs::path("/") : fs::path(programFolder);
  std::vector<std::string> places = {(program / "Data.pkg").string()};
  // A relative data folder is taken from the program's folder, so that an installed tree can
  // be moved or unpacked anywhere and still find its data.
  if (!dataFolder.empty()) {
    places.push_back((program / dataFolder / "Data.pkg").lexically_normal().string());
  }
  return places;
}

std::string FindPackage(const std::string& programFolder, const std::string& dataFolder) {
  const std::vector<std::string> places = PackagePlaces(programFolder, dataFolder);
  for (const std::string& place : places) {
    if (IsFile(place)) return place;
  }
  return places.front();
}

std::vector<std::string> PackagePlaces() {
  if (!packagePathOverride.empty()) return {packagePathOverride};
  return PackagePlaces(platform::ProgramFolder(), KORVANE_DATA_FOLDER);
}

std::string PackagePath() {
  if (!packagePathOverride.empty()) return packagePathOverride;
  return FindPackage(platform::ProgramFolder(), KORVANE_DATA_FOLDER);
}

void SetPackagePath(const std::string& path) { packagePathOverride = path; }

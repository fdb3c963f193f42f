// SPDX-License-Identifier: MIT
#include <filesystem>
#include <system_error>

#include "package/package.h"
#include "platform/program.h"

namespace {

// Set by --data; empty means the package is looked for.
std::string packagePathOverride;

// The game's paths are UTF-8. std::filesystem reads a plain string in the system's narrow
// code page on Windows, which turned "José" into "JosÃ©", so paths cross into it and back as
// UTF-8 by name; on POSIX both are the same bytes.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(PathOf(path), error);
}

}  // namespace

std::vector<std::string> PackagePlaces(const std::string& programFolder,
                                       const std::string& dataFolder) {
  namespace fs = std::filesystem;
  // Without a known folder the file is looked for at the root, as a module name without a
  // folder would give.
  const fs::path program = programFolder.empty() ? fs::path("/") : PathOf(programFolder);
  std::vector<std::string> places = {Utf8Of(program / "Data.pkg")};
  // A relative data folder is taken from the program's folder, so that an installed tree can
  // be moved or unpacked anywhere and still find its data.
  if (!dataFolder.empty()) {
    places.push_back(Utf8Of((program / PathOf(dataFolder) / "Data.pkg").lexically_normal()));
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

// SPDX-License-Identifier: MIT
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "package/package.h"
#include "pkg/commands.h"

namespace fs = std::filesystem;

namespace {

// A name that is not a plain file name could write outside the target folder.
bool IsSafeName(const Package& package, int32_t entry) {
  const char* name = package.entryNames[entry];
  const size_t length = package.entryNameLength[entry];
  if (length == 0 || std::strlen(name) != length) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strchr(name, '/') == nullptr;
}

int Fail(Package& package, std::ostream& err, const std::string& message) {
  ClosePackage(&package);
  err << "korvane-pkg: " << message << "\n";
  return 1;
}

}  // namespace

int ExtractPackage(const std::string& file, const std::string& folder, std::ostream& err) {
  Package package;
  if (std::string fault = OpenPackageWithReason(&package, file); !fault.empty()) {
    err << "korvane-pkg: " << file << ": " << fault << "\n";
    return 1;
  }
  // Every name is judged before anything is written.
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    if (!IsSafeName(package, i)) {
      return Fail(package, err,
                  file + ": entry " + std::to_string(i) + " (\"" + package.entryNames[i] +
                      "\") is not a plain file name; nothing was extracted");
    }
  }

  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return Fail(package, err, "cannot create \"" + folder + "\": " + error.message());

  // The game always finds the first of two equal names, so that is the one extracted.
  std::set<std::string> written;
  std::vector<char> bytes;
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    const std::string name = package.entryNames[i];
    if (!written.insert(name).second) continue;
    bytes.resize(package.entryLength[i]);
    SeekEntry(&package, static_cast<uint32_t>(i), 0, 0);
    const uint32_t got =
        ReadEntry(&package, bytes.data(), 1, package.entryLength[i], static_cast<uint32_t>(i));
    if (got != package.entryLength[i]) return Fail(package, err, file + ": cannot read \"" + name + "\"");
    std::ofstream out(fs::path(folder) / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return Fail(package, err, "cannot write \"" + name + "\" in \"" + folder + "\"");
  }
  ClosePackage(&package);
  return 0;
}

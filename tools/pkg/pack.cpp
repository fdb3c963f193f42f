// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "pkg/commands.h"
#include "pkg/package_writer.h"

namespace fs = std::filesystem;

int PackFolder(const std::string& folder, const std::string& output, std::ostream& err) {
  std::error_code error;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
  }
  if (error) {
    err << "korvane-pkg: pack: cannot read \"" << folder << "\": " << error.message() << "\n";
    return 1;
  }
  // Byte order, so the same folder always gives the same package.
  std::sort(names.begin(), names.end());

  std::vector<pkg::PackageEntry> entries;
  for (const std::string& name : names) {
    pkg::PackageEntry entry{name, {}};
    // Limits are tested before reading, so an oversized folder fails fast.
    if (entries.size() < pkg::kMaxEntries && name.size() <= pkg::kMaxNameLength) {
      std::ifstream in(fs::path(folder) / name, std::ios::binary);
      entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!in && !in.eof()) {
        err << "korvane-pkg: pack: cannot read \"" << name << "\"\n";
        return 1;
      }
    }
    entries.push_back(std::move(entry));
    if (std::string fault = pkg::CheckEntries(entries); !fault.empty()) {
      err << "korvane-pkg: pack: " << fault << "\n";
      return 1;
    }
  }

  if (std::string fault = pkg::WritePackageFile(output, entries); !fault.empty()) {
    err << "korvane-pkg: pack: " << fault << "\n";
    return 1;
  }
  return 0;
}

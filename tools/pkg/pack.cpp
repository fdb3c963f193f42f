// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "pkg/commands.h"
#include "pkg/package_writer.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/same_file.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& name) { return "\"" + platform::Printable(name) + "\""; }

// Only regular files are packed, and links are never followed, not even those that stay
// inside the folder: what is packed is exactly what the folder holds.
std::string WhyNotPacked(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return {};
    case fs::file_type::symlink:
      return "a symbolic link";
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::character:
    case fs::file_type::block:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

}  // namespace

int PackFolder(const std::string& folder, const std::string& output, std::ostream& err) {
  // Refused before anything is read, so a bad output costs nothing.
  if (std::string fault = platform::TargetFault(output); !fault.empty()) {
    err << "korvane-pkg: pack: cannot write " << platform::Printable(output) << ": " << fault
        << "\n";
    return 1;
  }
  const auto outputIdentity = platform::IdentifyFile(output);

  std::error_code error;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) {
    err << "korvane-pkg: pack: cannot read " << Quoted(folder) << ": " << error.message() << "\n";
    return 1;
  }
  // Byte order, so the same folder always gives the same package.
  std::sort(names.begin(), names.end());

  std::vector<pkg::PackageEntry> entries;
  uint64_t total = 0;
  for (const std::string& name : names) {
    const std::string path = (fs::path(folder) / name).string();
    std::error_code gone;
    const fs::file_status status = fs::symlink_status(path, gone);
    // Gone since the folder was listed.
    if (gone || status.type() == fs::file_type::not_found) continue;
    if (std::string why = WhyNotPacked(status.type()); !why.empty()) {
      err << "korvane-pkg: pack: skipped " << Quoted(name) << ": " << why << "\n";
      continue;
    }
    if (outputIdentity && platform::IdentifyFile(path) == outputIdentity) {
      err << "korvane-pkg: pack: skipped " << Quoted(name) << ": it is the package being written\n";
      continue;
    }

    pkg::PackageEntry entry{name, {}};
    // The name and the size are judged before a byte is read, so an oversized file fails fast.
    entries.push_back(entry);
    if (std::string fault = pkg::CheckEntries(entries); !fault.empty()) {
      err << "korvane-pkg: pack: " << fault << "\n";
      return 1;
    }
    const uint64_t cost = name.size() + pkg::kEntryOverhead;
    const uint64_t size = fs::file_size(path, gone);
    if (!gone && total + cost + size > pkg::kLargestPackage) {
      err << "korvane-pkg: pack: " << Quoted(name) << ": the package would pass 4 GB\n";
      return 1;
    }
    platform::InputOptions options;
    options.limit = pkg::kLargestPackage - total - cost;
    options.regularOnly = true;
    options.followLinks = false;
    std::string bytes;
    if (std::string fault = platform::ReadFileBounded(path, options, &bytes); !fault.empty()) {
      err << "korvane-pkg: pack: " << fault << "\n";
      return 1;
    }
    total += cost + bytes.size();
    entries.back().bytes.assign(bytes.begin(), bytes.end());
  }

  if (std::string fault = pkg::WritePackageFile(output, entries); !fault.empty()) {
    err << "korvane-pkg: pack: " << fault << "\n";
    return 1;
  }
  return 0;
}

// SPDX-License-Identifier: MIT
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "package/package.h"
#include "pkg/commands.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/same_file.h"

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

std::string Quoted(std::string_view name) { return "\"" + platform::Printable(name) + "\""; }
// An entry's name as stored, whole: a name with a NUL in it is shown past the NUL.
std::string QuotedEntry(const Package& package, int32_t i) {
  return Quoted(std::string_view(package.entryNames[i], package.entryNameLength[i]));
}

bool SameWithoutCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b))) {
      return false;
    }
    if (*a == '\0') return true;
  }
}

// Why entry i cannot be written into folder; empty when it can. Every entry is judged before
// anything is written.
std::string Refusal(const Package& package, int32_t i, const std::string& folder,
                    const std::optional<platform::FileIdentity>& input) {
  const std::string label = "entry " + std::to_string(i) + " (" + QuotedEntry(package, i) + ")";
  if (!IsSafeName(package, i)) return label + " is not a plain file name";
  for (int32_t j = 1; j < i; ++j) {
    if (std::strcmp(package.entryNames[j], package.entryNames[i]) != 0 &&
        SameWithoutCase(package.entryNames[j], package.entryNames[i])) {
      return label + " and entry " + std::to_string(j) + " (" + QuotedEntry(package, j) +
             ") differ only in letter case, and would be the same file where case is ignored";
    }
  }
  const std::string target = (fs::path(folder) / package.entryNames[i]).string();
  if (input && platform::IdentifyFile(target) == input) {
    return label + " would be written over the package being read";
  }
  if (std::string fault = platform::TargetFault(target); !fault.empty()) {
    return label + " cannot be written: cannot write " + platform::Printable(target) + ": " + fault;
  }
  return {};
}

}  // namespace

int ExtractPackage(const std::string& file, const std::string& folder, std::ostream& err) {
  Package package;
  if (std::string fault = OpenPackageWithReason(&package, file); !fault.empty()) {
    err << "korvane-pkg: " << platform::Printable(file) << ": " << fault << "\n";
    return 1;
  }
  const auto input = platform::IdentifyFile(file);
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    if (std::string refusal = Refusal(package, i, folder, input); !refusal.empty()) {
      return Fail(package, err,
                  platform::Printable(file) + ": " + refusal + "; nothing was extracted");
    }
  }

  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    return Fail(package, err, "cannot create " + Quoted(folder) + ": " + error.message());
  }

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
    if (got != package.entryLength[i]) {
      return Fail(package, err, platform::Printable(file) + ": cannot read " + Quoted(name));
    }
    const std::string target = (fs::path(folder) / name).string();
    if (std::string fault = platform::WriteFileSafely(target, bytes.data(), bytes.size());
        !fault.empty()) {
      return Fail(package, err, fault);
    }
  }
  ClosePackage(&package);
  return 0;
}

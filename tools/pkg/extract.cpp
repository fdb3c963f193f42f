// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "package/package.h"
#include "pkg/commands.h"
#include "pkg/package_writer.h"
#include "platform/file_calls.h"
#include "platform/folder.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/same_file.h"
#include "platform/stop_signals.h"

namespace {

// A name that is not a plain file name could write outside the target folder.
bool IsSafeName(const Package& package, int32_t entry) {
  const char* name = package.entryNames[entry].get();
  const size_t length = package.entryNameLength[entry];
  if (length == 0 || std::strlen(name) != length) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strchr(name, '/') == nullptr;
}

// Closes the package and returns the exit status, so a caller can end with `return Fail(...)`. The
// message is a finished string by then and does not depend on the package's names.
int Fail(Package& package, std::ostream& err, const std::string& message) {
  ClosePackage(&package);
  err << "korvane-pkg: " << message << "\n";
  return 1;
}

std::string Quoted(std::string_view name) { return "\"" + platform::Printable(name) + "\""; }

std::string Label(const Package& package, int32_t i) {
  return "entry " + std::to_string(i) + " (" +
         Quoted(std::string_view(package.entryNames[i].get(), package.entryNameLength[i])) + ")";
}

// The same name where letter case is ignored: by the game (ASCII letters), and by this system
// as it compares names (on Windows every letter, é and É, σ and Σ, as NTFS folds them).
bool SameWithoutCase(const char* a, const char* b) {
  if (platform::calls::ComparedName(a) == platform::calls::ComparedName(b)) return true;
  for (;; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b))) {
      return false;
    }
    if (*a == '\0') return true;
  }
}

// Why entry i cannot be extracted by its name alone; empty when it can. A name is judged by the
// rules pack applies, so that whatever extract writes packs again.
std::string NameRefusal(const Package& package, int32_t i, const platform::NameLimit& limit) {
  const std::string label = Label(package, i);
  if (!IsSafeName(package, i)) return label + " is not a plain file name";
  const std::string name(package.entryNames[i].get(), package.entryNameLength[i]);
  if (std::string fault = pkg::NameFault(name); !fault.empty()) return label + ": " + fault;
  if (std::string fault = platform::SystemNameFault(name); !fault.empty()) {
    return label + ": " + fault;
  }
  if (std::string fault = limit.Fault(name); !fault.empty()) return label + ": " + fault;
  for (int32_t j = 1; j < i; ++j) {
    if (std::strcmp(package.entryNames[j].get(), package.entryNames[i].get()) != 0 &&
        SameWithoutCase(package.entryNames[j].get(), package.entryNames[i].get())) {
      return label + " and " + Label(package, j) +
             " differ only in letter case, and would be the same file where case is ignored";
    }
  }
  return {};
}

// Why the folder at path cannot be extracted into; empty when it can. A folder there is
// replaced (replace set) when everything in it could be written over as a file (files, links
// to files), as an earlier extraction left it, and the package being read is not in it: a
// folder, a FIFO or a device in it is not extract's to remove.
std::string ReplaceRefusal(const std::string& path,
                           const std::optional<platform::FileIdentity>& input, bool* replace) {
  *replace = false;
  std::vector<platform::FolderEntry> entries;
  switch (platform::calls::KindAt(path, false)) {
    case platform::calls::Kind::kFolder:
      break;
    case platform::calls::Kind::kNothing:
      return {};
    case platform::calls::Kind::kLink:
      return "it is a symbolic link";
    default:
      return "it is not a folder";
  }
  if (std::string fault = platform::ListFolder(path, &entries); !fault.empty()) return fault;
  for (const platform::FolderEntry& entry : entries) {
    const std::string at = platform::JoinPath(path, entry.name);
    if (input && platform::IdentifyFile(at) == input) return "it holds the package being read";
    if (std::string fault = platform::TargetFault(at); !fault.empty()) {
      return "it cannot be replaced: " + platform::PrintablePath(at) + ": " + fault;
    }
  }
  *replace = true;
  return {};
}

// The target as a parent and a name of its own, which the hidden folder is made beside and
// renamed to: "out/" is "out", and "." or "a/.." the folder they stand for.
std::string TargetPath(std::string path) {
  const auto trim = [](std::string& text) {
    while (text.size() > 1 && platform::calls::IsSeparator(text.back())) text.pop_back();
  };
  trim(path);
  const std::string base = platform::BaseOf(path);
  if (base == "." || base == "..") {
    std::error_code error;
    path = std::filesystem::absolute(path, error).lexically_normal().string();
    trim(path);
  }
  return path;
}

// A fault names the hidden folder the entries were written into by the target's name, which is
// where the player looks.
std::string AsTarget(std::string fault, const std::string& hidden, const std::string& target) {
  const std::string shown = platform::PrintablePath(hidden);
  const std::string named = platform::PrintablePath(target);
  for (size_t at = fault.find(shown); !shown.empty() && at != std::string::npos;
       at = fault.find(shown, at + named.size())) {
    fault.replace(at, shown.size(), named);
  }
  return fault;
}

}  // namespace

int ExtractPackage(const std::string& file, const std::string& folder, std::ostream& err) {
  Package package;
  if (std::string fault = OpenPackageWithReason(&package, file); !fault.empty()) {
    err << "korvane-pkg: " << platform::PrintablePath(file) << ": " << fault << "\n";
    return 1;
  }
  const std::string refused = platform::PrintablePath(file) + ": ";
  const std::string nothing = "; nothing was extracted";
  const platform::NameLimit limit(folder);
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    if (std::string refusal = NameRefusal(package, i, limit); !refusal.empty()) {
      return Fail(package, err, refused + refusal + nothing);
    }
  }

  // The entries go into a new hidden folder beside the target, which is put in place with one
  // rename at the end: a fault or a stop signal on the way (a full disk, a short package, a
  // Ctrl+C) leaves the target as it was, and no folder of ours behind. Its parent is held open
  // throughout, so that a link put in its place cannot take the entries elsewhere.
  const std::string targetPath = TargetPath(folder);
  const std::string parentPath = platform::FolderOf(targetPath);
  const std::string base = platform::BaseOf(targetPath);
  if (base.empty() || base == "." || base == "..") {
    return Fail(package, err,
                refused + "cannot extract into " + Quoted(folder) + ": extract makes or replaces "
                "a folder of its own, and this is the root" + nothing);
  }
  bool madeParent = false;
  if (std::string fault = platform::MakeFolders(parentPath, &madeParent); !fault.empty()) {
    return Fail(package, err, "cannot create " + Quoted(parentPath) + ": " + fault);
  }
  const auto unmake = [&] {
    if (madeParent) platform::RemoveEmptyFolder(parentPath);  // as it was made
  };
  platform::Folder parent;
  if (std::string fault = parent.Open(parentPath); !fault.empty()) {
    unmake();
    return Fail(package, err, fault);
  }
  const auto input = platform::IdentifyFile(file);
  bool replace = false;
  if (std::string refusal = ReplaceRefusal(targetPath, input, &replace); !refusal.empty()) {
    unmake();
    return Fail(package, err,
                refused + "cannot extract into " + Quoted(folder) + ": " + refusal + nothing);
  }
  platform::OutputFolder target;
  if (std::string fault = target.Open(parent, base, replace); !fault.empty()) {
    unmake();
    return Fail(package, err, fault + nothing);
  }
  if (replace) {
    err << "korvane-pkg: " << platform::PrintablePath(folder)
        << " is there already: it is replaced by the package's entries\n";
  }

  // The bytes go through one buffer: an entry is never held whole.
  std::vector<char> buffer(pkg::kCopyBuffer);
  std::set<std::string> written;
  std::string fault;
  for (int32_t i = 1; i <= package.entryCount && fault.empty(); ++i) {
    const std::string name = package.entryNames[i].get();
    // The game always finds the first of two equal names, so that is the one extracted.
    if (!written.insert(name).second) continue;
    platform::OutputFile out;
    fault = out.Open(target.Held(), name);
    // A seek that fails shows in the read after it, which then comes up short.
    static_cast<void>(SeekEntry(&package, static_cast<uint32_t>(i), 0, 0));
    for (uint32_t left = package.entryLength[i]; fault.empty() && left > 0;) {
      const uint32_t piece = std::min<uint32_t>(left, static_cast<uint32_t>(buffer.size()));
      if (ReadEntry(&package, buffer.data(), 1, piece, static_cast<uint32_t>(i)) != piece) {
        fault = refused + "cannot read " + Quoted(name);
        break;
      }
      fault = out.Write(buffer.data(), piece);
      left -= piece;
    }
    if (fault.empty()) {
      // Put in place and noted for the folder's removal as one step: a stop signal between the
      // two would leave the file, and with it the hidden folder, behind.
      const platform::StopSignalsHeld held;
      fault = out.Close();
      if (fault.empty()) target.Noted(name);
    }
  }
  if (fault.empty()) fault = target.Publish();
  if (!fault.empty()) {
    target.Discard();
    unmake();
    return Fail(package, err, AsTarget(fault, target.Held().Path(), folder) + nothing);
  }
  ClosePackage(&package);
  return 0;
}

// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "package/package.h"
#include "pkg/commands.h"
#include "pkg/package_writer.h"
#include "platform/folder.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/same_file.h"

namespace {

// A name that is not a plain file name could write outside the target folder.
bool IsSafeName(const Package& package, int32_t entry) {
  const char* name = package.entryNames[entry].get();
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

std::string Label(const Package& package, int32_t i) {
  return "entry " + std::to_string(i) + " (" +
         Quoted(std::string_view(package.entryNames[i].get(), package.entryNameLength[i])) + ")";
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

// Why entry i cannot be written into the folder held open; empty when it can.
std::string TargetRefusal(const Package& package, int32_t i, const platform::Folder& folder,
                          const std::optional<platform::FileIdentity>& input) {
  const std::string name = package.entryNames[i].get();
  if (input && platform::IdentifyIn(folder, name) == input) {
    return Label(package, i) + " would be written over the package being read";
  }
  if (std::string fault = platform::TargetFault(folder.Fd(), name); !fault.empty()) {
    return Label(package, i) + " cannot be written: cannot write " +
           platform::Printable(folder.PathOf(name)) + ": " + fault;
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
  const std::string refused = platform::Printable(file) + ": ";
  const std::string nothing = "; nothing was extracted";
  const platform::NameLimit limit(folder);
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    if (std::string refusal = NameRefusal(package, i, limit); !refusal.empty()) {
      return Fail(package, err, refused + refusal + nothing);
    }
  }

  // The folder is made if it is missing, then opened once: every entry is written and renamed
  // through that handle, so that a link put in the folder's place cannot take one elsewhere.
  bool made = false;
  if (std::string fault = platform::MakeFolders(folder, &made); !fault.empty()) {
    return Fail(package, err, "cannot create " + Quoted(folder) + ": " + fault);
  }
  platform::Folder target;
  if (std::string fault = target.Open(folder, false); !fault.empty()) {
    return Fail(package, err, fault);
  }
  const auto unmake = [&] {
    if (made) platform::RemoveEmptyFolder(folder);  // as it was made
  };
  const auto input = platform::IdentifyFile(file);
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    if (std::string refusal = TargetRefusal(package, i, target, input); !refusal.empty()) {
      unmake();
      return Fail(package, err, refused + refusal + nothing);
    }
  }

  // Every entry is written to its temporary file first and all are put in place at the end, so
  // that a fault on the way (a full disk, a short package) leaves the folder as it was. The
  // bytes go through one buffer: an entry is never held whole.
  std::vector<std::unique_ptr<platform::OutputFile>> outputs;
  std::vector<char> buffer(pkg::kCopyBuffer);
  std::set<std::string> written;
  std::string fault;
  for (int32_t i = 1; i <= package.entryCount && fault.empty(); ++i) {
    const std::string name = package.entryNames[i].get();
    // The game always finds the first of two equal names, so that is the one extracted.
    if (!written.insert(name).second) continue;
    auto out = std::make_unique<platform::OutputFile>();
    fault = out->Open(target, name);
    // A seek that fails shows in the read after it, which then comes up short.
    static_cast<void>(SeekEntry(&package, static_cast<uint32_t>(i), 0, 0));
    for (uint32_t left = package.entryLength[i]; fault.empty() && left > 0;) {
      const uint32_t piece = std::min<uint32_t>(left, static_cast<uint32_t>(buffer.size()));
      if (ReadEntry(&package, buffer.data(), 1, piece, static_cast<uint32_t>(i)) != piece) {
        fault = refused + "cannot read " + Quoted(name);
        break;
      }
      fault = out->Write(buffer.data(), piece);
      left -= piece;
    }
    outputs.push_back(std::move(out));
  }
  for (size_t i = 0; i < outputs.size() && fault.empty(); ++i) fault = outputs[i]->Close();
  if (!fault.empty()) {
    outputs.clear();  // the temporary files go with them
    unmake();
    return Fail(package, err, fault);
  }
  ClosePackage(&package);
  return 0;
}

// SPDX-License-Identifier: MIT
#include "pkg/package_writer.h"

#include <algorithm>
#include <cctype>

#include "platform/output_file.h"
#include "platform/printable.h"

namespace pkg {
namespace {

// Turns named byte entries into one little-endian package: header, directory, then one record per
// entry in the order given. CheckPlan judges names, count and total size from names and sizes
// alone, and CheckEntries reaches it through PlanOf. EncodeDirectory works out the offsets with
// the same RecordHead that EncodePackage writes, so both need the same options and entry order.
// WritePackageFile checks first, because the encoders check nothing and cast sizes to 32 bits.
constexpr uint16_t kRecordTag = 8;
constexpr uint16_t kLongFormMarker = 0xFFFF;

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Overwrites four bytes already in out, so the directory keeps its length and the offsets counted
// from it stay right.
void PatchU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A short record keeps its size in 16 bits, where 65535 would read as kLongFormMarker, so 65534 is
// the largest size that fits it.
bool UsesLongForm(uint64_t size, const PackageOptions& options) {
  return options.longFormAlways || size >= kLongFormFrom;
}

// The game finds entries by name without letter case, as its platform's file names go.
bool SameNameWithoutCase(const std::string& a, const std::string& b) {
  // The length test comes first because std::equal would read past a shorter b. The unsigned casts
  // are needed because tolower is undefined for most negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The version, the header text with its length, the header field and the entry count.
uint64_t HeaderSize(const PackageOptions& options) {
  return 4 + 4 + options.headerText.size() + options.headerField.size() + 4;
}

}  // namespace

std::string NameFault(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxNameLength) {
    return "the name is " + std::to_string(name.size()) + " bytes long; at most 259 are allowed";
  }
  if (platform::HasControlByte(name)) return "the name holds a control character";
  // Windows would make such a name into another, which may be a second entry's.
  if (!platform::IsValidUtf8(name)) return "the name is not valid UTF-8";
  return {};
}

// Returns the first fault met in plan order. Each name is compared with those before it, so a
// clash is reported at the later entry, and exact duplicates count as a clash too.
std::string CheckPlan(const std::vector<EntryPlan>& plan) {
  // The package's header counts too: every offset in it, the last entry's end included, must
  // be one the reader can address.
  uint64_t total = HeaderSize(PackageOptions{});
  for (size_t i = 0; i < plan.size(); ++i) {
    const EntryPlan& entry = plan[i];
    const std::string shown = "\"" + platform::Printable(entry.name) + "\"";
    if (i >= kMaxEntries) {
      return shown + " is entry " + std::to_string(i + 1) + "; a package holds at most 99";
    }
    if (entry.name.empty()) return "entry " + std::to_string(i + 1) + " has an empty name";
    if (std::string fault = NameFault(entry.name); !fault.empty()) return shown + ": " + fault;
    for (size_t j = 0; j < i; ++j) {
      if (SameNameWithoutCase(plan[j].name, entry.name)) {
        return "\"" + platform::Printable(plan[j].name) + "\" and " + shown +
               " differ only in letter case, and the game would see only the first";
      }
    }
    // The 16 bytes cover the name length and offset fields, 4 each, and a long head of 8; a short
    // head takes only 4, so the sum can run slightly high.
    total += entry.name.size() + kEntryOverhead + entry.size;
    if (total > kLargestPackage) return shown + ": the package would pass 4 GB";
  }
  return {};
}

namespace {

std::vector<EntryPlan> PlanOf(const std::vector<PackageEntry>& entries) {
  std::vector<EntryPlan> plan;
  for (const PackageEntry& entry : entries) plan.push_back({entry.name, entry.bytes.size()});
  return plan;
}

}  // namespace

std::string CheckEntries(const std::vector<PackageEntry>& entries) {
  return CheckPlan(PlanOf(entries));
}

// A 3-byte payload gives 08 00 03 00; one of 65535 bytes gives 08 00 FF FF FF FF 00 00, the marker
// followed by the 32-bit size.
std::vector<uint8_t> RecordHead(uint64_t size, const PackageOptions& options) {
  std::vector<uint8_t> out;
  PutU16(out, kRecordTag);
  if (UsesLongForm(size, options)) {
    PutU16(out, kLongFormMarker);
    PutU32(out, static_cast<uint32_t>(size));
  } else {
    PutU16(out, static_cast<uint16_t>(size));
  }
  return out;
}

std::vector<uint8_t> EncodeDirectory(const std::vector<EntryPlan>& plan,
                                     const PackageOptions& options) {
  std::vector<uint8_t> out;
  PutU32(out, 1);
  PutU32(out, static_cast<uint32_t>(options.headerText.size()));
  out.insert(out.end(), options.headerText.begin(), options.headerText.end());
  out.insert(out.end(), options.headerField.begin(), options.headerField.end());
  PutU32(out, static_cast<uint32_t>(plan.size()));

  std::vector<size_t> offsetFields;
  for (const EntryPlan& entry : plan) {
    PutU32(out, static_cast<uint32_t>(entry.name.size()));
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    offsetFields.push_back(out.size());
    PutU32(out, 0);  // filled in once the records' places are known
  }
  // With the default 34-byte header, entries "a" and "b" of 3 bytes each add 9 directory bytes
  // apiece, so the first record starts at 52 and the second at 52 + 4 + 3 = 59.
  uint64_t at = out.size();
  for (size_t i = 0; i < plan.size(); ++i) {
    PatchU32(out, offsetFields[i], static_cast<uint32_t>(at));
    at += RecordHead(plan[i].size, options).size() + plan[i].size;
  }
  return out;
}

std::vector<uint8_t> EncodePackage(const std::vector<PackageEntry>& entries,
                                   const PackageOptions& options) {
  std::vector<uint8_t> out = EncodeDirectory(PlanOf(entries), options);
  for (const PackageEntry& entry : entries) {
    const std::vector<uint8_t> head = RecordHead(entry.bytes.size(), options);
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
  }
  return out;
}

std::string WritePackageFile(const std::string& path, const std::vector<PackageEntry>& entries,
                             const PackageOptions& options) {
  // A fault returns here, before anything is encoded or written.
  if (std::string fault = CheckEntries(entries); !fault.empty()) return fault;
  const std::vector<uint8_t> bytes = EncodePackage(entries, options);

  return platform::WriteFileSafely(path, bytes.data(), bytes.size());
}

}  // namespace pkg

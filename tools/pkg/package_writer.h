// SPDX-License-Identifier: MIT
#pragma once
// Writes the game's data package: a directory of named entries followed by their records.
// On the platform layer alone, so tests of any subsystem can build packages with it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pkg {

struct PackageEntry {
  std::string name;
  std::vector<uint8_t> bytes;
};

struct PackageOptions {
  std::string headerText = "Korvane data";
  std::array<char, 10> headerField = {'O', 'r', 'r', 'i', 'n', 'w', 'o', 'r', 'k', 's'};
  // The long record form is required from 65535 bytes on and allowed for any payload.
  bool longFormAlways = false;
};

constexpr size_t kMaxEntries = 99;
constexpr size_t kMaxNameLength = 259;
constexpr size_t kLongFormFrom = 65535;
// Offsets in a package are 32-bit.
constexpr uint64_t kLargestPackage = 0xFFFFFFF0ull;
// Each entry costs its name, its directory fields and its record's head besides its bytes.
constexpr uint64_t kEntryOverhead = 16;
// What korvane-pkg holds of an entry at once while it packs or extracts one.
constexpr size_t kCopyBuffer = size_t{4} << 20;

// An entry known by its name and size alone, for a package streamed from files.
struct EntryPlan {
  std::string name;
  uint64_t size = 0;
};

// Empty when the entries fit the format and the game can tell them apart (no control bytes in a
// name, no two names that differ only in letter case); otherwise one line naming the first
// entry that does not.
std::string CheckEntries(const std::vector<PackageEntry>& entries);
std::string CheckPlan(const std::vector<EntryPlan>& plan);
// Whether a name passes the rules of the format and the game (as CheckPlan judges them); empty,
// or why not ("the name holds a control character").
std::string NameFault(const std::string& name);

// The head of a package of these entries: its header and directory, the records' places
// filled in. Each entry's record then follows in order: RecordHead, then its bytes.
std::vector<uint8_t> EncodeDirectory(const std::vector<EntryPlan>& plan,
                                     const PackageOptions& options = {});
std::vector<uint8_t> RecordHead(uint64_t size, const PackageOptions& options = {});
// The package's bytes, entries in the order given. The entries must pass CheckEntries.
std::vector<uint8_t> EncodePackage(const std::vector<PackageEntry>& entries,
                                   const PackageOptions& options = {});
// Checks, encodes and writes the package to path safely (platform/output_file.h), so that a
// failure never leaves half a package. Empty on success, else one line saying what went wrong.
std::string WritePackageFile(const std::string& path, const std::vector<PackageEntry>& entries,
                             const PackageOptions& options = {});

}  // namespace pkg

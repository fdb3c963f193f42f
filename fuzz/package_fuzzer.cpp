// SPDX-License-Identifier: MIT
// The package reader on a whole file: open it, find every name, and read, seek and test the end
// of each entry. Every entry must lie inside the file and read back exactly its bytes.
#include <cstring>

#include "fuzz_support.h"
#include "package/package.h"

namespace {

Package package;

// Reads the entry to its end in pieces of the given size, checking each against the file.
void ReadAll(uint32_t entry, const uint8_t* file, uint32_t piece) {
  const uint32_t start = package.entryStart[entry];
  const uint32_t length = package.entryLength[entry];
  uint8_t buffer[97];
  uint32_t at = 0;
  for (;;) {
    const uint32_t got = ReadEntry(&package, buffer, 1, piece, entry);
    FUZZ_CHECK(got <= piece);
    if (got == 0) break;
    FUZZ_CHECK(std::memcmp(buffer, file + start + at, got) == 0);
    at += got;
  }
  FUZZ_CHECK(at == length);
  FUZZ_CHECK(EntryAtEnd(&package, entry) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratch("Data.pkg", data, size);
  const std::string fault = OpenPackageWithReason(&package, path);
  FUZZ_CHECK(fault.empty() == (package.file != nullptr));
  FUZZ_CHECK(package.entryCount >= 0 && package.entryCount <= MaxPackageEntries);

  for (int32_t i = 1; i <= package.entryCount; ++i) {
    FUZZ_CHECK(package.entryNames[i] != nullptr);
    const uint64_t end = uint64_t{package.entryStart[i]} + package.entryLength[i];
    FUZZ_CHECK(end <= size);

    // The lowest index of an equal name is the one found, and finding rewinds it.
    const uint32_t found = FindEntry(&package, package.entryNames[i].get());
    FUZZ_CHECK(found >= 1 && found <= static_cast<uint32_t>(i));
    if (found != static_cast<uint32_t>(i)) continue;
    ReadAll(found, data, 1 + static_cast<uint32_t>(i % 97));

    uint8_t byte = 0;
    FUZZ_CHECK(SeekEntry(&package, found, 0, 0) == 0);
    FUZZ_CHECK(EntryAtEnd(&package, found) == (package.entryLength[i] == 0 ? 1 : 0));
    // Each seek is judged by the read after it.
    static_cast<void>(SeekEntry(&package, found, 16, 1));
    if (package.entryLength[i] > 16) {
      FUZZ_CHECK(ReadEntry(&package, &byte, 1, 1, found) == 1);
      FUZZ_CHECK(byte == data[package.entryStart[i] + 16]);
    }
    static_cast<void>(SeekEntry(&package, found, 0, 2));
    FUZZ_CHECK(EntryAtEnd(&package, found) == 1);
    FUZZ_CHECK(ReadEntry(&package, &byte, 1, 1, found) == 0);
    // Past the end and wrapped back before the start: nothing outside the entry is read.
    static_cast<void>(SeekEntry(&package, found, 1000, 2));
    FUZZ_CHECK(ReadEntry(&package, &byte, 1, 1, found) == 0);
    static_cast<void>(SeekEntry(&package, found, -5, 0));
    FUZZ_CHECK(ReadEntry(&package, &byte, 1, 1, found) == 0);
    const uint32_t before = package.entryPosition[found];
    FUZZ_CHECK(SeekEntry(&package, found, 1, 3) == -1);
    FUZZ_CHECK(package.entryPosition[found] == before);
  }
  FUZZ_CHECK(FindEntry(&package, "") == 0 || package.entryCount > 0);
  uint8_t byte = 0;
  FUZZ_CHECK(ReadEntry(&package, &byte, 1, 1, 0) == 0);
  FUZZ_CHECK(SeekEntry(&package, 0, 0, 0) == -1);
  ClosePackage(&package);
  FUZZ_CHECK(FindEntry(&package, "C2.WAV") == 0);
  return 0;
}

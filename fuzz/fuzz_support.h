// SPDX-License-Identifier: MIT
#pragma once
// What the fuzz targets share: a scratch file of the process's own, and a package holding one
// entry, since the readers take their bytes from files.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/bytes.h"

namespace fuzz {

using korvane_test::Bytes;
using korvane_test::PutU16;
using korvane_test::PutU32;

// A folder for this process alone under $TMPDIR, so that parallel fuzzers never share a file.
inline std::string MakeScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                        "/korvane-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// Made on first use, so that a program that only shares the helpers makes none.
inline const std::string& ScratchFolder() {
  static const std::string folder = MakeScratchFolder();
  return folder;
}

inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = ScratchFolder() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

// The package format with the given entries (the long record form from 65535 bytes on).
inline Bytes OneEntryPackage(const std::string& name, const uint8_t* data, size_t size) {
  Bytes out;
  PutU32(out, 1);
  PutU32(out, 0);
  out.insert(out.end(), 10, ' ');
  PutU32(out, 1);
  PutU32(out, static_cast<uint32_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  PutU32(out, static_cast<uint32_t>(out.size() + 4));
  PutU16(out, 8);
  if (size < 0xFFFF) {
    PutU16(out, static_cast<uint32_t>(size));
  } else {
    PutU16(out, 0xFFFF);
    PutU32(out, static_cast<uint32_t>(size));
  }
  out.insert(out.end(), data, data + size);
  return out;
}

// Writes the input as the one entry of a package and gives the package's path.
inline std::string WriteOneEntryPackage(const std::string& name, const uint8_t* data,
                                        size_t size) {
  const Bytes package = OneEntryPackage(name, data, size);
  return WriteScratch("Data.pkg", package.data(), package.size());
}

inline uint32_t U16At(const uint8_t* data, size_t size, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 2; ++i) v |= (at + i < size ? uint32_t{data[at + i]} : 0u) << (8 * i);
  return v;
}

inline uint32_t U32At(const uint8_t* data, size_t size, size_t at) {
  return U16At(data, size, at) | U16At(data, size, at + 2) << 16;
}

// A failed property: stops the run so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                        \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)

}  // namespace fuzz

// SPDX-License-Identifier: MIT
#include "support/game_package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "screens/package_entries.h"
#include "support/bytes.h"
#include "support/files.h"

namespace korvane_test {

// Makes the contents of a game package for tests: plain PNGs and short square-wave sounds under
// the names and sizes that screens::kPackageEntries lists. GamePackageEntries builds the list
// through FramePng and ShortWav, Without takes an entry out of it, and WritePackage puts it in a
// file. Failures to encode or write are reported to gtest, so these run inside a test.
std::vector<uint8_t> SolidPng(uint32_t width, uint32_t height, Rgb colour) {
  return FramePng(width, height, colour, std::max(width, height));
}

std::vector<uint8_t> FramePng(uint32_t width, uint32_t height, Rgb colour, uint32_t border) {
  std::vector<uint8_t> rgb;
  rgb.reserve(size_t{width} * height * 3);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Adding the border on the right avoids width - border, which would wrap round when the
      // border is larger. With width 5 and border 1, columns 0 and 4 are edge; a border as large
      // as the width colours the whole picture.
      const bool edge = x < border || y < border || x + border >= width || y + border >= height;
      rgb.insert(rgb.end(), {uint8_t(edge ? colour.r : 0), uint8_t(edge ? colour.g : 0),
                             uint8_t(edge ? colour.b : 0)});
    }
  }
  std::vector<uint8_t> png = EncodePng(int(width), int(height), rgb);
  if (png.empty()) ADD_FAILURE() << "cannot encode a PNG of " << width << " x " << height;
  return png;
}

std::vector<uint8_t> MonoWav(const std::vector<int16_t>& samples) {
  const auto count = static_cast<uint32_t>(samples.size());
  std::vector<uint8_t> fmt;
  PutU16(fmt, 1);
  PutU16(fmt, 1);
  PutU32(fmt, 11025);
  PutU32(fmt, 22050);
  PutU16(fmt, 2);
  PutU16(fmt, 16);
  std::vector<uint8_t> out;
  PutId(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes. For 110 samples it is 4 + 8 + 16 + 8 + 220 =
  // 256 in a file of 264 bytes, whose samples start at byte 44, where WavSamples looks for them.
  PutU32(out, 4 + 8 + static_cast<uint32_t>(fmt.size()) + 8 + count * 2);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  PutU32(out, static_cast<uint32_t>(fmt.size()));
  PutBytes(out, fmt.data(), fmt.size());
  PutId(out, "data");
  PutU32(out, count * 2);
  for (int16_t sample : samples) PutU16(out, static_cast<uint16_t>(sample));
  return out;
}

std::vector<uint8_t> ShortWav(uint32_t samples) {
  std::vector<int16_t> square(samples);
  for (uint32_t i = 0; i < samples; ++i) {
    // Ten samples at 4096, then ten at -4096, which is 0xF000 as a signed 16-bit value.
    square[i] = static_cast<int16_t>((i % 20) < 10 ? 0x1000 : 0xF000);
  }
  return MonoWav(square);
}

Rgb ColourOf(const std::string& name) {
  uint32_t hash = 2166136261u;
  // FNV-1a, so a name gets the same colour on every run. The cast keeps a char above 127 from
  // being sign-extended into the hash.
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  // Each channel at least 64, so that no picture is black (which would be transparent).
  return {static_cast<uint8_t>(64 + (hash & 0xBF)), static_cast<uint8_t>(64 + ((hash >> 8) & 0xBF)),
          static_cast<uint8_t>(64 + ((hash >> 16) & 0xBF))};
}

std::vector<pkg::PackageEntry> GamePackageEntries() {
  std::vector<pkg::PackageEntry> entries;
  for (const screens::PackageEntryNeed& need : screens::kPackageEntries) {
    if (need.kind == screens::EntryKind::kSound) {
      entries.push_back({need.name, ShortWav(110)});
      continue;
    }
    const bool mask = need.kind == screens::EntryKind::kMask;
    const Rgb colour = mask ? Rgb{255, 255, 255} : ColourOf(need.name);
    // The selection frame is a ring with a black (transparent) inside, as the real one is.
    const uint32_t border = std::string(need.name) == "Selection.png" ? 1 : need.width;
    entries.push_back({need.name, FramePng(need.width, need.height, colour, border)});
  }
  return entries;
}

std::vector<pkg::PackageEntry> Without(std::vector<pkg::PackageEntry> entries,
                                       const std::string& name) {
  // A name that is not in the list leaves it unchanged.
  std::erase_if(entries, [&](const pkg::PackageEntry& e) { return e.name == name; });
  return entries;
}

void WritePackage(const std::string& path, const std::vector<pkg::PackageEntry>& entries) {
  const std::string error = pkg::WritePackageFile(path, entries);
  // ASSERT_TRUE leaves only this function; the calling test goes on unless it checks for the
  // failure.
  ASSERT_TRUE(error.empty()) << error;
}

}  // namespace korvane_test

// SPDX-License-Identifier: MIT
#pragma once
// A data package with every picture and sound the game asks for, made in the test: each
// picture one solid colour of its own at its own size (masks all white; the selection frame a
// one-pixel ring), each sound a short
// clip. Small enough to build in every test, complete enough to run the whole game on.
#include <cstdint>
#include <string>
#include <vector>

#include "pkg/package_writer.h"
#include "support/temp_folder.h"

namespace korvane_test {

struct Rgb {
  uint8_t r, g, b;
};

// A PNG of one colour, width x height.
std::vector<uint8_t> SolidPng(uint32_t width, uint32_t height, Rgb colour);
// A ring of border pixels of one colour around a black inside.
std::vector<uint8_t> FramePng(uint32_t width, uint32_t height, Rgb colour, uint32_t border);
// A mono 16-bit 11025 Hz WAV of these samples.
std::vector<uint8_t> MonoWav(const std::vector<int16_t>& samples);
// A mono 16-bit 11025 Hz WAV of samples samples of a square wave.
std::vector<uint8_t> ShortWav(uint32_t samples);

// The colour the package gives the picture name (never black).
Rgb ColourOf(const std::string& name);

// Every entry of the game's package.
std::vector<pkg::PackageEntry> GamePackageEntries();
// The entries without the one named.
std::vector<pkg::PackageEntry> Without(std::vector<pkg::PackageEntry> entries,
                                       const std::string& name);
// Writes the entries as a package at path; a test failure when that cannot be done.
void WritePackage(const std::string& path, const std::vector<pkg::PackageEntry>& entries);

}  // namespace korvane_test

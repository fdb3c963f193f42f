// SPDX-License-Identifier: MIT
#pragma once
// Reading what the asset generator made: the entries of a package, decoded pictures, parsed
// sound clips, and running the tools.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace asset_test {

std::string BuiltPackagePath();  // Data.pkg beside the executable

std::vector<uint8_t> ReadFile(const std::string& path);
// Every entry of a package by name, in the package's order of names; empty when unreadable.
std::map<std::string, std::vector<uint8_t>> ReadPackage(const std::string& path);

// Top-down RGB rows, 3 bytes a pixel; width 0 when the bytes do not decode.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
Picture DecodePicture(const std::vector<uint8_t>& bytes);
// The pixel the game packs it to: 5-6-5 when is565, else 5-5-5 (both as the game packs them).
uint16_t Pack(const uint8_t* rgb, bool is565);

struct Clip {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint32_t bytesPerSecond = 0;
  uint16_t bits = 0;
  std::vector<int16_t> samples;
};
// A canonical WAV (16-byte "fmt " then "data"); formatTag 0 when it is not one.
Clip ParseWave(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> EncodeWave(const Clip& clip);

// A PNG of the given size, every pixel this grey.
std::vector<uint8_t> GreyPng(int width, int height, uint8_t grey);

// Runs a command line through the shell; its standard output and exit status.
struct Ran {
  int status = -1;
  std::string output;
};
Ran RunCommand(const std::string& command);

using korvane_test::TempFolder;

}  // namespace asset_test

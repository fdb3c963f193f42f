// SPDX-License-Identifier: MIT
#pragma once
// Files for the tests: whole files read and written, and PNGs made and read by stb_image_write
// and stb_image, an outside reference that builds wherever the tests do.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvane_test {

std::vector<uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The samples of a 16-bit mono WAV file with the plain 44-byte header (the game's recordings).
std::vector<int16_t> WavSamples(const std::string& path);
// The same as text; empty when the file cannot be read.
std::string ReadText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

// An 8-bit RGB PNG of these red, green, blue bytes (row after row).
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb);
// The RGB bytes of a PNG file; empty when it cannot be read.
std::vector<uint8_t> DecodePngFile(const std::string& path, int* width, int* height);

}  // namespace korvane_test

// SPDX-License-Identifier: MIT
#include "support/game_package.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>

namespace korvane_test {
namespace {

struct PictureSpec {
  const char* name;
  uint32_t width, height;
  bool mask;
};

// clang-format off
const PictureSpec kPictures[] = {
    {"Fernhollow.png", 240, 84, false},        {"Orrinworks.png", 223, 79, false},
    {"Sky.jpg", 240, 320, false},              {"Ocean.jpg", 240, 320, false},
    {"Sand.jpg", 240, 320, false},
    {"Score.png", 63, 25, false},              {"Score_Alpha.png", 63, 25, true},
    {"Sky_thumb.jpg", 50, 50, false},          {"Ocean_thumb.jpg", 50, 50, false},
    {"Sand_thumb.jpg", 50, 50, false},
    {"X_Spinning.png", 500, 50, false},        {"X_Spinning_Alpha.png", 500, 50, true},
    {"Starfish.png", 1000, 50, false},         {"Starfish_Alpha.png", 1000, 50, true},
    {"Scorpion.png", 1000, 50, false},         {"Scorpion_Alpha.png", 1000, 50, true},
    {"O_Spinning.png", 500, 50, false},        {"O_Spinning_Alpha.png", 500, 50, true},
    {"Clam.png", 500, 50, false},              {"Clam_Alpha.png", 500, 50, true},
    {"Cactus.png", 1000, 50, false},           {"Cactus_Alpha.png", 1000, 50, true},
    {"Small_X_Spinning.png", 25, 25, false},   {"Small_X_Spinning_Alpha.png", 25, 25, true},
    {"Small_Starfish.png", 25, 25, false},     {"Small_Starfish_Alpha.png", 25, 25, true},
    {"Small_Scorpion.png", 25, 25, false},     {"Small_Scorpion_Alpha.png", 25, 25, true},
    {"Small_O_Spinning.png", 25, 25, false},   {"Small_O_Spinning_Alpha.png", 25, 25, true},
    {"Small_Clam.png", 25, 25, false},         {"Small_Clam_Alpha.png", 25, 25, true},
    {"Small_Cactus.png", 25, 25, false},       {"Small_Cactus_Alpha.png", 25, 25, true},
    {"2-Player_Selected.png", 47, 24, false},  {"Easy_Selected.png", 47, 24, false},
    {"Medium_Selected.png", 47, 24, false},    {"Hard_Selected.png", 47, 24, false},
    {"2-Player_Deselected.png", 47, 24, false}, {"Easy_Deselected.png", 47, 24, false},
    {"Medium_Deselected.png", 47, 24, false},  {"Hard_Deselected.png", 47, 24, false},
    {"Start.png", 100, 50, false},             {"StartA.png", 100, 50, true},
    {"Words.png", 205, 65, false},             {"Words_Alpha.png", 205, 65, true},
    {"Selection.png", 52, 52, false},
    {"XButton.png", 17, 17, false},            {"XButtonA.png", 17, 17, true},
    {"Divider_Horizontal.png", 230, 4, false}, {"Divider_Vertical.png", 4, 230, false},
    {"BackButton.png", 36, 22, false},         {"BackButton_Alpha.png", 36, 22, true},
};
// clang-format on

const char* const kSounds[] = {"BANANA.WAV", "Small Crowd Cheer.wav",
                               "C2.WAV",     "D2.WAV",
                               "E2.WAV",     "F2.WAV",
                               "G2.WAV",     "A2.WAV",
                               "B2.WAV",     "C3.WAV"};

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Bytes are appended by growing the vector first: g++ 12 takes push_back and insert into an
// empty vector, inlined, for writes past its end.
void PutBytes(std::vector<uint8_t>& out, const uint8_t* bytes, size_t count) {
  const size_t at = out.size();
  out.resize(at + count);
  std::copy(bytes, bytes + count, out.begin() + static_cast<std::ptrdiff_t>(at));
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  PutBytes(out, bytes, 2);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

void PutId(std::vector<uint8_t>& out, const char* id) {
  PutBytes(out, reinterpret_cast<const uint8_t*>(id), 4);
}

}  // namespace

std::vector<uint8_t> SolidPng(uint32_t width, uint32_t height, Rgb colour) {
  return FramePng(width, height, colour, std::max(width, height));
}

std::vector<uint8_t> FramePng(uint32_t width, uint32_t height, Rgb colour, uint32_t border) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "cannot encode a PNG";
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(width * 3);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const bool edge = x < border || y < border || x + border >= width || y + border >= height;
      row[x * 3] = edge ? colour.r : 0;
      row[x * 3 + 1] = edge ? colour.g : 0;
      row[x * 3 + 2] = edge ? colour.b : 0;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> ShortWav(uint32_t samples) {
  std::vector<uint8_t> fmt;
  PutU16(fmt, 1);
  PutU16(fmt, 1);
  PutU32(fmt, 11025);
  PutU32(fmt, 22050);
  PutU16(fmt, 2);
  PutU16(fmt, 16);
  std::vector<uint8_t> out;
  PutId(out, "RIFF");
  PutU32(out, 4 + 8 + static_cast<uint32_t>(fmt.size()) + 8 + samples * 2);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  PutU32(out, static_cast<uint32_t>(fmt.size()));
  PutBytes(out, fmt.data(), fmt.size());
  PutId(out, "data");
  PutU32(out, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) PutU16(out, (i % 20) < 10 ? 0x1000 : 0xF000);
  return out;
}

Rgb ColourOf(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  // Each channel at least 64, so that no picture is black (which would be transparent).
  return {static_cast<uint8_t>(64 + (hash & 0xBF)), static_cast<uint8_t>(64 + ((hash >> 8) & 0xBF)),
          static_cast<uint8_t>(64 + ((hash >> 16) & 0xBF))};
}

std::vector<pkg::PackageEntry> GamePackageEntries() {
  std::vector<pkg::PackageEntry> entries;
  for (const PictureSpec& picture : kPictures) {
    const Rgb colour = picture.mask ? Rgb{255, 255, 255} : ColourOf(picture.name);
    // The selection frame is a ring with a black (transparent) inside, as the real one is.
    const uint32_t border = std::string(picture.name) == "Selection.png" ? 1 : picture.width;
    entries.push_back({picture.name, FramePng(picture.width, picture.height, colour, border)});
  }
  for (const char* sound : kSounds) entries.push_back({sound, ShortWav(110)});
  return entries;
}

std::vector<pkg::PackageEntry> Without(std::vector<pkg::PackageEntry> entries,
                                       const std::string& name) {
  std::erase_if(entries, [&](const pkg::PackageEntry& e) { return e.name == name; });
  return entries;
}

void WritePackage(const std::string& path, const std::vector<pkg::PackageEntry>& entries) {
  const std::string error = pkg::WritePackageFile(path, entries);
  ASSERT_TRUE(error.empty()) << error;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-game-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace korvane_test

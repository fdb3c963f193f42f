// SPDX-License-Identifier: MIT
#include "support/files.h"

#include <fstream>
#include <iterator>

// Static, so that they stay apart from the copy of stb_image a game built with it holds.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace korvane_test {
namespace {

// Reads and writes whole files in binary mode, so no line ending is changed, and turns RGB bytes
// into PNGs and back through the stb libraries. The encoder hands its output over in pieces, which
// Append gathers in the vector passed as context, so no file is needed. WavSamples and
// DecodePngFile build on ReadFile. A failed read, encoding or decoding gives an empty result; the
// two writers report nothing.
void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* from = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
}

}  // namespace

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<int16_t> WavSamples(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  std::vector<int16_t> samples;
  // The header is skipped unchecked. An odd last byte is dropped: a file of 47 bytes gives one
  // sample, from bytes 44 and 45.
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
    // Low byte first; the cast brings back the sign, so 00 F0 becomes 0xF000 and then -4096.
    samples.push_back(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8));
  }
  return samples;
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  // Multiplied as size_t, since the product of two large ints could overflow. The encoder reads
  // width * height * 3 bytes, so a shorter vector would be read past its end.
  if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return {};
  std::vector<uint8_t> bytes;
  if (stbi_write_png_to_func(Append, &bytes, width, height, 3, rgb.data(), width * 3) == 0) {
    return {};
  }
  return bytes;
}

std::vector<uint8_t> DecodePngFile(const std::string& path, int* width, int* height) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  // Width and height are left untouched on this path.
  if (bytes.empty()) return {};
  int channels = 0;
  // The last argument asks for three channels whatever the file holds, which is why the copy below
  // counts 3 bytes a pixel and not channels.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), width,
                                          height, &channels, 3);
  if (pixels == nullptr) return {};
  std::vector<uint8_t> rgb(pixels, pixels + size_t(*width) * size_t(*height) * 3);
  stbi_image_free(pixels);
  return rgb;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace korvane_test

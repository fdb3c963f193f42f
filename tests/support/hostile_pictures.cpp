// SPDX-License-Identifier: MIT
#include "support/hostile_pictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace korvane_test {
namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, static_cast<uint32_t>(
                  crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> PngWithTrailingData(uint32_t width, uint32_t height, size_t trailing) {
  // Every row is its filter byte and black pixels; after them comes what no row needs.
  std::vector<uint8_t> raw(size_t{height} * (1 + size_t{width} * 3) + trailing, 0);
  std::vector<uint8_t> compressed(compressBound(static_cast<uLong>(raw.size())));
  uLongf length = static_cast<uLongf>(compressed.size());
  // Level 0 stores the bytes: the trailing data costs its own size, no more.
  if (compress2(compressed.data(), &length, raw.data(), static_cast<uLong>(raw.size()), 0) !=
      Z_OK) {
    ADD_FAILURE() << "cannot compress";
    return {};
  }
  compressed.resize(length);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, width);
  PutU32(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", compressed);
  Chunk(out, "IEND", {});
  return out;
}

std::vector<uint8_t> JpegWithEmptyScans(uint32_t width, uint32_t height, int scans) {
  jpeg_compress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&jpeg, &buffer, &size);
  jpeg.image_width = width;
  jpeg.image_height = height;
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  jpeg_set_defaults(&jpeg);
  jpeg_simple_progression(&jpeg);
  jpeg_start_compress(&jpeg, TRUE);
  std::vector<uint8_t> row(size_t{width} * 3, 128);
  while (jpeg.next_scanline < jpeg.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&jpeg, rows, 1);
  }
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  std::vector<uint8_t> bytes(buffer, buffer + size);
  std::free(buffer);

  // The last scan's header, repeated with no data before the end-of-image marker.
  size_t lastScan = 0;
  for (size_t at = 2; at + 4 <= bytes.size(); ++at) {
    if (bytes[at] == 0xFF && bytes[at + 1] == 0xDA) lastScan = at;
  }
  if (lastScan == 0 || bytes.size() < 2) {
    ADD_FAILURE() << "no scan in the JPEG";
    return {};
  }
  const size_t headerLength = 2 + (size_t{bytes[lastScan + 2]} << 8 | bytes[lastScan + 3]);
  const std::vector<uint8_t> header(
      bytes.begin() + static_cast<std::ptrdiff_t>(lastScan),
      bytes.begin() + static_cast<std::ptrdiff_t>(lastScan + headerLength));
  std::vector<uint8_t> out(bytes.begin(), bytes.end() - 2);
  for (int i = 0; i < scans; ++i) out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace korvane_test

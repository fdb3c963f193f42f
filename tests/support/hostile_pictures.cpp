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

std::vector<uint8_t> Png(uint32_t width, uint32_t height, int depth,
                         const std::vector<uint8_t>& compressed,
                         const std::vector<uint8_t>& textChunk = {}) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, width);
  PutU32(header, height);
  // RGB, deflate, no filter, no interlace
  header.insert(header.end(), {static_cast<uint8_t>(depth), 2, 0, 0, 0});
  Chunk(out, "IHDR", header);
  if (!textChunk.empty()) Chunk(out, "tEXt", textChunk);
  Chunk(out, "IDAT", compressed);
  Chunk(out, "IEND", {});
  return out;
}

// Black rows (a filter byte, then zeros) through deflate with the given window bits: 15 for a
// zlib stream, -15 for bare deflate data.
std::vector<uint8_t> DeflateBlackRows(uint32_t width, uint32_t height, int depth, int level,
                                      int windowBits) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    ADD_FAILURE() << "cannot compress";
    return {};
  }
  std::vector<uint8_t> row(1 + size_t{width} * 3 * size_t(depth / 8), 0);
  std::vector<uint8_t> out;
  std::vector<uint8_t> piece(1 << 16);
  for (uint32_t y = 0; y < height; ++y) {
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = piece.data();
      z.avail_out = static_cast<uInt>(piece.size());
      deflate(&z, flush);
      out.insert(out.end(), piece.data(), piece.data() + (piece.size() - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

}  // namespace

std::vector<uint8_t> PngWithLargeChunk(uint32_t width, uint32_t height, size_t chunk) {
  std::vector<uint8_t> text(chunk, 'x');
  if (!text.empty()) text[0] = 'k';  // a keyword, its NUL, then the text
  if (text.size() > 1) text[1] = 0;
  return Png(width, height, 8, DeflateBlackRows(width, height, 8, 9, 15), text);
}

std::vector<uint8_t> PngWithEmptyStoredBlocks(uint32_t width, uint32_t height, size_t blocks) {
  std::vector<uint8_t> stream = {0x78, 0x01};  // zlib's header: deflate, a 32 KiB window
  for (size_t i = 0; i < blocks; ++i) stream.insert(stream.end(), {0x00, 0x00, 0x00, 0xFF, 0xFF});
  const std::vector<uint8_t> rows = DeflateBlackRows(width, height, 8, 9, -15);
  stream.insert(stream.end(), rows.begin(), rows.end());
  // The checksum of the inflated bytes: the rows alone, the empty blocks adding none.
  const std::vector<uint8_t> raw(size_t{height} * (1 + size_t{width} * 3), 0);
  PutU32(stream, static_cast<uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size()))));
  return Png(width, height, 8, stream);
}

std::vector<uint8_t> BlackPng(uint32_t width, uint32_t height, int depth) {
  return Png(width, height, depth, DeflateBlackRows(width, height, depth, 1, 15));
}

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

namespace {

// A grey progressive JPEG by libjpeg's own progression, or by the scans given.
std::vector<uint8_t> Jpeg(uint32_t width, uint32_t height,
                          const std::vector<jpeg_scan_info>& script) {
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
  if (!script.empty()) {
    jpeg.scan_info = script.data();
    jpeg.num_scans = static_cast<int>(script.size());
  }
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
  return bytes;
}

}  // namespace

std::vector<uint8_t> ProgressiveJpeg(uint32_t width, uint32_t height, int scans) {
  std::vector<jpeg_scan_info> script;
  script.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});  // every component's DC, whole
  for (int component = 0; component < 3; ++component) {
    for (int k = 1; k <= 63; ++k) {
      for (int bit = 10; bit >= 0; --bit) {
        if (static_cast<int>(script.size()) == scans) break;
        // The first scan of a coefficient brings its top bits, each after it one more.
        script.push_back({1, {component, 0, 0, 0}, k, k, bit == 10 ? 0 : bit + 1, bit});
      }
    }
  }
  if (static_cast<int>(script.size()) != scans) {
    ADD_FAILURE() << "a JPEG of " << scans << " scans cannot be made";
    return {};
  }
  return Jpeg(width, height, script);
}

std::vector<uint8_t> JpegWithEmptyScans(uint32_t width, uint32_t height, int scans) {
  std::vector<uint8_t> bytes = Jpeg(width, height, {});
  if (bytes.empty()) return {};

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

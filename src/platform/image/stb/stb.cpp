// SPDX-License-Identifier: MIT
// PNG and JPEG through stb_image, for the browser, where neither libpng nor libjpeg-turbo is
// at hand; the native build can choose it too (KORVANE_IMAGE_DECODER=stb). It keeps the bounds
// and refusals of the native readers: the picture bounds (formats.h), a PNG over 8192 pixels a
// side, a JPEG needing more than 16 MB, a PNG chunk with a wrong checksum and a JPEG with stray or missing bytes give none.
// stb_image decodes a whole picture from memory, so the bytes are gathered first.
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// stb_image reads some of its buffers before it has written them (the progressive JPEG path
// shifts by a value it never set): every buffer it gets starts zeroed, so that a picture
// decodes the same whatever the memory held before.
void* ZeroedRealloc(void* old, size_t oldSize, size_t newSize) {
  void* grown = std::realloc(old, newSize);
  if (grown != nullptr && newSize > oldSize) {
    std::memset(static_cast<unsigned char*>(grown) + oldSize, 0, newSize - oldSize);
  }
  return grown;
}

}  // namespace
}  // namespace platform

#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC_SIZED(old, oldSize, newSize) platform::ZeroedRealloc(old, oldSize, newSize)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
// Its only per-thread state is the failure text and the flip setting, neither of them used; as
// thread locals they would keep the page's build from copying memory with wasm's bulk copies.
#define STBI_NO_THREAD_LOCALS
#define STBI_MAX_DIMENSIONS 65536
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <array>
#include <string>
#include <vector>

#include "platform/image/formats.h"
#include "platform/image/resample.h"

namespace platform {
namespace {

// What is gathered is bounded by the source, which ends the data past the picture's bounds.
bool Gather(ByteSource& source, std::vector<uint8_t>* bytes) {
  for (;;) {
    const ByteSource::Span piece = source.Available();
    if (piece.size == 0) return LastDecodeRefusal().empty();
    bytes->insert(bytes->end(), piece.data, piece.data + piece.size);
    source.Consume(piece.size);
  }
}

uint32_t BigEndian(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t Crc(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// stb_image reads no checksums and stops at the first IEND: every chunk up to it must be whole
// and intact, as libpng requires.
bool PngChunksIntact(const std::vector<uint8_t>& bytes) {
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian(&bytes[at]);
    if (length > bytes.size() - at - 12) return false;
    const uint8_t* type = &bytes[at + 4];
    if (Crc(type, size_t{length} + 4) != BigEndian(type + 4 + length)) return false;
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    at += size_t{length} + 12;
  }
  return false;
}

// Each Huffman table of a segment codes at most 256 symbols, as libjpeg-turbo insists; stb_image
// would write past its tables for more.
bool HuffmanTablesFit(const uint8_t* table, size_t length) {
  size_t at = 0;
  while (at < length) {
    if (length - at < 17) return false;
    size_t symbols = 0;
    for (size_t i = 1; i <= 16; ++i) symbols += table[at + i];
    if (symbols > 256 || symbols > length - at - 17) return false;
    at += 17 + symbols;
  }
  return true;
}

// stb_image makes up zero bytes past the end of a cut JPEG and steps over stray bytes between
// segments, where libjpeg-turbo refuses both: every segment must follow the one before, each
// scan's data must run to a marker, and the end-of-image marker must come. Counts the scans.
bool JpegSegmentsIntact(const std::vector<uint8_t>& bytes, uint64_t* scans) {
  const size_t size = bytes.size();
  size_t at = 2;  // after the start-of-image marker
  while (at + 1 < size) {
    if (bytes[at] != 0xFF) return false;  // stray bytes before a marker
    const uint8_t marker = bytes[at + 1];
    at += 2;
    if (marker == 0xFF) {  // fill byte
      --at;
      continue;
    }
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (at + 2 > size) return false;
    const size_t length = size_t{bytes[at]} << 8 | bytes[at + 1];
    if (length < 2 || length > size - at) return false;
    if (marker == 0xC4 && !HuffmanTablesFit(&bytes[at + 2], length - 2)) return false;
    at += length;
    if (marker != 0xDA) continue;
    ++*scans;
    // A scan's entropy-coded data: up to the first marker that is not a stuffed byte or a
    // restart.
    while (at + 1 < size) {
      if (bytes[at] == 0xFF && bytes[at + 1] != 0x00 &&
          !(bytes[at + 1] >= 0xD0 && bytes[at + 1] <= 0xD7)) {
        break;
      }
      ++at;
    }
  }
  return false;
}

// Refuses, from the header alone, what the bounds or the native readers would refuse, before
// stb_image allocates for the picture.
bool WithinBounds(const PictureBounds& bounds, bool png, int w, int h, uint64_t scans) {
  std::string problem = PixelsProblem(bounds, uint64_t(w), uint64_t(h));
  if (problem.empty() && !png) problem = ScansProblem(bounds, scans, uint64_t(w), uint64_t(h));
  if (!problem.empty()) {
    SetDecodeRefusal(std::move(problem));
    return false;
  }
  if (png) return uint32_t(w) <= kLargestPngSide && uint32_t(h) <= kLargestPngSide;
  return size_t(w) * size_t(h) * 3 <= static_cast<size_t>(kJpegMemoryLimit);
}

std::unique_ptr<Bitmap> Decode(const std::vector<uint8_t>& bytes, const PictureBounds& bounds,
                               bool png, uint64_t scans, uint32_t width, uint32_t height) {
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels) || w <= 0 || h <= 0) {
    return nullptr;
  }
  if (!WithinBounds(bounds, png, w, h, scans)) return nullptr;
  auto bitmap = MakeBitmap(width, height);
  if (bitmap == nullptr) return nullptr;

  // 16-bit PNGs come down to 8 bits as floor(v * 255 / 65535), as the native reader does.
  const bool deep = png && stbi_is_16_bit_from_memory(bytes.data(), size);
  Resampler resampler;
  if (!resampler.Start(uint32_t(w), uint32_t(h), bitmap.get())) return nullptr;
  std::vector<uint8_t> row(size_t(w) * 3);
  if (deep) {
    stbi_us* pixels = stbi_load_16_from_memory(bytes.data(), size, &w, &h, &channels, 3);
    if (pixels == nullptr) return nullptr;
    for (int y = 0; y < h; ++y) {
      const stbi_us* in = pixels + size_t(y) * w * 3;
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 3; ++c) {
          row[x * 3 + c] = uint8_t(uint32_t{in[x * 3 + 2 - c]} * 255 / 65535);
        }
      }
      resampler.AddRow(row.data());
    }
    stbi_image_free(pixels);
  } else {
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 3);
    if (pixels == nullptr) return nullptr;
    for (int y = 0; y < h; ++y) {
      const stbi_uc* in = pixels + size_t(y) * w * 3;
      for (int x = 0; x < w; ++x) {
        row[x * 3] = in[x * 3 + 2];
        row[x * 3 + 1] = in[x * 3 + 1];
        row[x * 3 + 2] = in[x * 3];
      }
      resampler.AddRow(row.data());
    }
    stbi_image_free(pixels);
  }
  if (!resampler.Done()) return nullptr;
  return bitmap;
}

}  // namespace

bool LooksLikePng(ByteSource::Span signature) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return signature.size >= 8 && std::memcmp(signature.data, kSignature, 8) == 0;
}

bool LooksLikeJpeg(ByteSource::Span signature) {
  return signature.size >= 3 && signature.data[0] == 0xFF && signature.data[1] == 0xD8 &&
         signature.data[2] == 0xFF;
}

std::unique_ptr<Bitmap> DecodePng(ByteSource& source, uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes;
  if (!Gather(source, &bytes) || !PngChunksIntact(bytes)) return nullptr;
  return Decode(bytes, source.Bounds(), true, 0, width, height);
}

std::unique_ptr<Bitmap> DecodeJpeg(ByteSource& source, uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes;
  uint64_t scans = 0;
  if (!Gather(source, &bytes) || !JpegSegmentsIntact(bytes, &scans)) return nullptr;
  return Decode(bytes, source.Bounds(), false, scans, width, height);
}

}  // namespace platform

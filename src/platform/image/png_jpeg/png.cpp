// SPDX-License-Identifier: MIT
// PNG through libpng, read through png_set_read_fn from the caller's read callback. Every
// kind of PNG becomes 8-bit blue-green-red rows; alpha is dropped, as a colour picture has
// none. Errors come back here by longjmp, so nothing that needs a destructor may live in the
// frames between the setjmp and libpng.
#include <png.h>

#include <csetjmp>
#include <string>

#include "platform/image/formats.h"
#include "platform/image/resample.h"

namespace platform {
namespace {

// An interlaced picture must be held whole until its last pass; bigger ones are refused.
constexpr size_t kLargestInterlaced = 16u * 1024 * 1024;
// Ancillary chunks (text, profiles) are not wanted; cap what libpng will hold of one.
constexpr png_alloc_size_t kLargestChunk = 1024 * 1024;
// After the last row's data only the end of the compressed stream and its checksum follow.
// Finishing the last row, libpng inflates whatever compressed data remains to check the stream,
// and a megabyte of it can stand for a gigabyte of output: what the last row may read is
// bounded, its own data (at most twice its decoded size) and this much more.
constexpr size_t kLargestTail = 64 * 1024;

struct PngDecode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ByteSource* source = nullptr;
  std::unique_ptr<Bitmap> bitmap;
  Resampler resampler;
  std::vector<uint8_t> rows;  // one row, or the whole picture when it is interlaced
  std::vector<uint8_t> narrow;  // a 16-bit row brought to 8 bits
  bool lastRow = false;         // while the last row is read, reads come out of tailBudget
  size_t tailBudget = 0;

  ~PngDecode() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  }
};

[[noreturn]] void Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Warning(png_structp, png_const_charp) {}

// Running out of data is an error: a truncated file gives no picture.
void ReadData(png_structp png, png_bytep destination, size_t length) {
  auto* d = static_cast<PngDecode*>(png_get_io_ptr(png));
  if (d->lastRow) {
    if (length > d->tailBudget) png_error(png, "too much data after the last row");
    d->tailBudget -= length;
  }
  if (d->source->Read(destination, length) != length) png_error(png, "truncated");
}

// A 16-bit channel v becomes the 8-bit level whose range holds it, floor(v * 255 / 65535), as
// other readers (ImageMagick among them) bring such pictures to 8 bits.
void AddRow(PngDecode* d, const uint8_t* row, bool deep) {
  if (!deep) {
    d->resampler.AddRow(row);
    return;
  }
  for (size_t i = 0; i < d->narrow.size(); ++i) {
    const uint32_t value = uint32_t{row[2 * i]} << 8 | row[2 * i + 1];
    d->narrow[i] = static_cast<uint8_t>(value * 255 / 65535);
  }
  d->resampler.AddRow(d->narrow.data());
}

bool Decode(PngDecode* d) {
  if (setjmp(png_jmpbuf(d->png))) return false;

  png_set_read_fn(d->png, d, ReadData);
  png_set_user_limits(d->png, kLargestPngSide, kLargestPngSide);
  png_set_chunk_malloc_max(d->png, kLargestChunk);
  png_set_keep_unknown_chunks(d->png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_read_info(d->png, d->info);
  // The size is known from the header: a picture beyond the bounds costs no row.
  if (std::string problem = PixelsProblem(d->source->Bounds(), png_get_image_width(d->png, d->info),
                                          png_get_image_height(d->png, d->info));
      !problem.empty()) {
    SetDecodeRefusal(std::move(problem));
    return false;
  }

  const png_byte colourType = png_get_color_type(d->png, d->info);
  const png_byte depth = png_get_bit_depth(d->png, d->info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d->png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(d->png);
    png_set_gray_to_rgb(d->png);
  }
  if ((colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
      png_get_valid(d->png, d->info, PNG_INFO_tRNS) != 0) {
    png_set_strip_alpha(d->png);
  }
  png_set_bgr(d->png);
  const int passes = png_set_interlace_handling(d->png);
  png_read_update_info(d->png, d->info);

  const uint32_t width = png_get_image_width(d->png, d->info);
  const uint32_t height = png_get_image_height(d->png, d->info);
  const size_t rowBytes = png_get_rowbytes(d->png, d->info);
  const bool deep = depth == 16;
  if (rowBytes != size_t{width} * (deep ? 6 : 3)) return false;
  if (!d->resampler.Start(width, height, d->bitmap.get())) return false;
  if (deep) d->narrow.resize(size_t{width} * 3);

  const auto startLastRow = [&] {
    d->lastRow = true;
    d->tailBudget = 2 * rowBytes + kLargestTail;
  };
  if (passes == 1) {
    d->rows.resize(rowBytes);
    for (uint32_t y = 0; y < height; ++y) {
      if (y + 1 == height) startLastRow();
      png_read_row(d->png, d->rows.data(), nullptr);
      AddRow(d, d->rows.data(), deep);
    }
  } else {
    if (rowBytes * height > kLargestInterlaced) return false;
    d->rows.resize(rowBytes * height);
    for (int pass = 0; pass < passes; ++pass) {
      for (uint32_t y = 0; y < height; ++y) {
        if (pass + 1 == passes && y + 1 == height) startLastRow();
        png_read_row(d->png, d->rows.data() + y * rowBytes, nullptr);
      }
    }
    for (uint32_t y = 0; y < height; ++y) AddRow(d, d->rows.data() + y * rowBytes, deep);
  }
  // Up to the end chunk, so that a file cut after its pixels is refused as well. The image
  // data is finished, so the chunks left are only read, never inflated.
  d->lastRow = false;
  png_read_end(d->png, nullptr);
  return d->resampler.Done();
}

}  // namespace

bool LooksLikePng(ByteSource::Span signature) {
  return signature.size >= 8 && png_sig_cmp(signature.data, 0, 8) == 0;
}

std::unique_ptr<Bitmap> DecodePng(ByteSource& source, uint32_t width, uint32_t height) {
  auto d = std::make_unique<PngDecode>();
  d->source = &source;
  d->bitmap = MakeBitmap(width, height);
  if (d->bitmap == nullptr) return nullptr;
  d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Error, Warning);
  if (d->png == nullptr) return nullptr;
  d->info = png_create_info_struct(d->png);
  if (d->info == nullptr) return nullptr;
  if (!Decode(d.get())) return nullptr;
  return std::move(d->bitmap);
}

}  // namespace platform

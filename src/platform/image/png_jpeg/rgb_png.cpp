// SPDX-License-Identifier: MIT
#include "platform/rgb_png.h"

#include <png.h>

#include <csetjmp>
#include <memory>

namespace platform {
namespace {

// libpng requires an error handler that doesn't return, so this jumps back to the setjmp in
// WriteRows, which then reports false.
void PngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWriteWarning(png_structp, png_const_charp) {}

// Lives in EncodeRgbPng's frame, outside the jump, so its destructor frees the libpng structs on
// success and failure alike. The byte vector is borrowed.
struct PngWriter {
  std::vector<uint8_t>* bytes = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
};

void AppendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}
// A vector needs no flushing, but passing null instead would select libpng's default flush, which
// treats the io pointer as a FILE.
void FlushPng(png_structp) {}

// Kept apart from EncodeRgbPng so that nothing with a destructor lives in the frame setjmp
// guards.
bool WriteRows(PngWriter* writer, uint32_t width, uint32_t height,
               const std::vector<png_bytep>* rows) {
  // Must precede the libpng calls below, since their errors land here. Bytes already appended by
  // then stay in the output.
  if (setjmp(png_jmpbuf(writer->png))) return false;
  png_set_write_fn(writer->png, writer->bytes, AppendPng, FlushPng);
  png_set_IHDR(writer->png, writer->info, width, height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer->png, writer->info);
  png_write_rows(writer->png, const_cast<png_bytepp>(rows->data()), height);
  png_write_end(writer->png, writer->info);
  return true;
}

}  // namespace

bool EncodeRgbPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb,
                  std::vector<uint8_t>* png) {
  // Requires tightly packed rows: 2 x 2 pixels take exactly 12 bytes. This keeps every row pointer
  // below inside rgb.
  if (width == 0 || height == 0 || rgb.size() != size_t{width} * height * 3) return false;
  std::vector<png_bytep> rows(height);
  for (uint32_t y = 0; y < height; ++y) {
    rows[y] = const_cast<png_bytep>(rgb.data() + size_t{y} * width * 3);
  }
  // Cleared only after the size check, so refused dimensions leave the caller's vector untouched.
  png->clear();
  auto writer = std::make_unique<PngWriter>();
  writer->bytes = png;
  writer->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteError,
                                        PngWriteWarning);
  if (writer->png == nullptr) return false;
  writer->info = png_create_info_struct(writer->png);
  if (writer->info == nullptr) return false;
  return WriteRows(writer.get(), width, height, &rows);
}

}  // namespace platform

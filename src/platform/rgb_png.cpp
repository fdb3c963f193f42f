// SPDX-License-Identifier: MIT
#include "platform/rgb_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace platform {
namespace {

// Writes RGB pixels to a PNG file through libpng. WriteRgbPng checks the size, builds a table of
// row pointers and fills a PngWriter, whose destructor releases whatever was acquired on an early
// return; WriteRows does the encoding. A libpng error reaches PngWriteError, which jumps back to
// the setjmp in WriteRows and so becomes a false return.
void PngWriteError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWriteWarning(png_structp, png_const_charp) {}

struct PngWriter {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (file != nullptr) std::fclose(file);
  }
};

// Kept apart from WriteRgbPng so that nothing with a destructor lives in the frame setjmp
// guards.
bool WriteRows(PngWriter* writer, uint32_t width, uint32_t height,
               const std::vector<png_bytep>* rows) {
  // Must come before the other libpng calls here: an error in one of them resumes at this point
  // with a nonzero value.
  if (setjmp(png_jmpbuf(writer->png))) return false;
  png_init_io(writer->png, writer->file);
  png_set_IHDR(writer->png, writer->info, width, height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer->png, writer->info);
  png_write_rows(writer->png, const_cast<png_bytepp>(rows->data()), height);
  png_write_end(writer->png, writer->info);
  return true;
}

}  // namespace

bool WriteRgbPng(const std::string& path, uint32_t width, uint32_t height,
                 const std::vector<uint8_t>& rgb) {
  // Three bytes a pixel and no row padding: 2 x 3 pixels need exactly 18 bytes.
  if (rgb.size() != size_t{width} * height * 3) return false;
  std::vector<png_bytep> rows(height);
  for (uint32_t y = 0; y < height; ++y) {
    rows[y] = const_cast<png_bytep>(rgb.data() + size_t{y} * width * 3);
  }
  auto writer = std::make_unique<PngWriter>();
  writer->file = std::fopen(path.c_str(), "wb");
  if (writer->file == nullptr) return false;
  writer->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteError,
                                        PngWriteWarning);
  if (writer->png == nullptr) return false;
  writer->info = png_create_info_struct(writer->png);
  if (writer->info == nullptr) return false;
  if (!WriteRows(writer.get(), width, height, &rows)) return false;
  // Buffered bytes may fail to reach the disk only now, so both results count.
  const bool flushed = std::fflush(writer->file) == 0;
  const bool closed = std::fclose(writer->file) == 0;
  // The stream is gone even if fclose failed; clearing the pointer keeps the destructor from
  // closing it twice.
  writer->file = nullptr;
  return flushed && closed;
}

}  // namespace platform

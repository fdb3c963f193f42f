// SPDX-License-Identifier: MIT
#include "image_files.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/output_file.h"

namespace art {

namespace {

// A picture is encoded into memory and then written safely in one go.
struct MemoryFile {
  // The stream writes into bytes and size, which describe the whole picture only once it has been
  // flushed or closed. The destructor closes first and frees second, because closing may still
  // write to the buffer.
  std::FILE* stream = nullptr;
  char* bytes = nullptr;
  size_t size = 0;
  ~MemoryFile() {
    if (stream != nullptr) std::fclose(stream);
    std::free(bytes);
  }
};
using FilePtr = std::unique_ptr<MemoryFile>;

// The stream keeps the addresses of bytes and size, so the struct lives on the heap: handing the
// pointer on leaves both fields where they are.
FilePtr OpenForWriting(const std::string& path) {
  auto file = std::make_unique<MemoryFile>();
  file->stream = ::open_memstream(&file->bytes, &file->size);
  if (file->stream == nullptr) throw std::runtime_error("cannot encode \"" + path + "\"");
  return file;
}

// Takes the file over, so its buffer is freed on return and on a throw alike. Closing comes before
// the write because it flushes the last bytes.
void CloseChecked(FilePtr file, const std::string& path) {
  const bool closed = std::fclose(file->stream) == 0;
  // Cleared even when closing failed, since a stream may not be closed twice and the destructor
  // would try.
  file->stream = nullptr;
  if (!closed) throw std::runtime_error("cannot encode \"" + path + "\"");
  if (std::string fault = platform::WriteFileSafely(path, file->bytes, file->size);
      !fault.empty()) {
    throw std::runtime_error(fault);
  }
}

}  // namespace

void WritePng(const std::string& path, const Pixels& pixels) {
  FilePtr file = OpenForWriting(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both failures, as info is also null when png is.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng cannot start for \"" + path + "\"");
  }
  // libpng reports an error by jumping back here with a non-zero result, so the calls that write
  // follow this point.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed on \"" + path + "\"");
  }
  png_init_io(png, file->stream);
  const int colourType = pixels.channels == 1   ? PNG_COLOR_TYPE_GRAY
                         : pixels.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA
                                                : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, pixels.width, pixels.height, 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  // Rows are packed without padding: an RGB picture 240 wide has 720 bytes a row, so row 2 starts
  // at byte 1440.
  const size_t rowBytes = static_cast<size_t>(pixels.width) * pixels.channels;
  for (int y = 0; y < pixels.height; ++y) {
    png_write_row(png, pixels.bytes.data() + y * rowBytes);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  CloseChecked(std::move(file), path);
}

void WriteJpeg(const std::string& path, const Pixels& pixels, int quality) {
  if (pixels.channels != 3) throw std::runtime_error("JPEG pictures are RGB: \"" + path + "\"");
  FilePtr file = OpenForWriting(path);
  jpeg_compress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  jpeg_stdio_dest(&jpeg, file->stream);
  jpeg.image_width = static_cast<JDIMENSION>(pixels.width);
  jpeg.image_height = static_cast<JDIMENSION>(pixels.height);
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  // Reads in_color_space and resets the coding settings, so the quality and the overrides below
  // have to follow it.
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, quality, TRUE);
  jpeg.dct_method = JDCT_ISLOW;
  jpeg.optimize_coding = TRUE;
  jpeg.write_JFIF_header = TRUE;
  // Full-resolution colour keeps the thin bright edges of small pictures clean.
  for (int c = 0; c < 3; ++c) {
    jpeg.comp_info[c].h_samp_factor = 1;
    jpeg.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&jpeg, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(pixels.width) * 3);
  while (jpeg.next_scanline < jpeg.image_height) {
    const uint8_t* source = pixels.bytes.data() + jpeg.next_scanline * row.size();
    // libjpeg takes rows through a non-const pointer, so each one is copied out of the const
    // pixels.
    row.assign(source, source + row.size());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&jpeg, rows, 1);
  }
  // Writes out what the encoder still holds, so it must come before the stream is closed.
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  CloseChecked(std::move(file), path);
}

}  // namespace art

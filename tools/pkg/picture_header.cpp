// SPDX-License-Identifier: MIT
#include "pkg/picture_header.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/image/formats.h"

namespace pkg {
namespace {

// Reads picture sizes through libpng and libjpeg, turning a library fault into a PictureHeader
// with ok false and a problem text. For a JPEG, ReadJpegHeader sets the jump point before
// ReadHeader calls libjpeg, and JpegFailed stores the message and jumps back there. The PNG path
// needs no jump, as its read call reports failure by its return value.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

void JpegFailed(j_common_ptr info) {
  // The cast holds because manager is the first member, so info->err is also the address of its
  // JpegErrors.
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->escape, 1);
}

void JpegMessage(j_common_ptr, int) {}

// libjpeg leaves by longjmp on a fault; everything it works on lives here, in memory the jump
// does not disturb.
struct JpegState {
  jpeg_decompress_struct info;
  JpegErrors errors;
  PictureHeader header;
};

void ReadHeader(JpegState& state, const std::vector<uint8_t>& bytes) {
  jpeg_create_decompress(&state.info);
  state.info.mem->max_memory_to_use = platform::kJpegMemoryLimit;
  jpeg_mem_src(&state.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&state.info, TRUE);
  state.header = {true, state.info.image_width, state.info.image_height, {}};
  jpeg_destroy_decompress(&state.info);
}

}  // namespace

PictureHeader ReadPngHeader(const std::vector<uint8_t>& bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return {false, 0, 0, std::string("is not a readable PNG (") + image.message + ")"};
  }
  const PictureHeader header{true, image.width, image.height, {}};
  // No pixels are read, so what the begin call allocated has to be released here.
  png_image_free(&image);
  return header;
}

PictureHeader ReadJpegHeader(const std::vector<uint8_t>& bytes) {
  JpegState state;
  state.info.err = jpeg_std_error(&state.errors.manager);
  // The overrides must follow jpeg_std_error, which fills in these handlers itself.
  state.errors.manager.error_exit = JpegFailed;
  state.errors.manager.emit_message = JpegMessage;
  state.errors.message[0] = '\0';
  if (setjmp(state.errors.escape)) {
    // The jump skipped the destroy call at the end of ReadHeader.
    jpeg_destroy_decompress(&state.info);
    return {false, 0, 0, std::string("is a damaged JPEG (") + state.errors.message + ")"};
  }
  ReadHeader(state, bytes);
  return state.header;
}

}  // namespace pkg

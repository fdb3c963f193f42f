// SPDX-License-Identifier: MIT
#include "asset_files.h"

#include <jpeglib.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "package/package.h"
#include "support/pixels.h"

namespace asset_test {

// Gives the asset tests what they need to look inside a built package and to make small assets of
// their own. ReadPackage turns a package into a map from entry name to bytes, which DecodePicture
// and ParseWave turn into RGB pixels and samples. EncodeWave and GreyPng go the other way.
// Failures mostly come back as empty results instead of errors, so callers have to check for them;
// a damaged JPEG is the exception.
std::string BuiltPackagePath() { return std::string(KORVANE_BUILD_DIR) + "/Data.pkg"; }

// A file that cannot be opened gives the same empty result as an empty file. The stream buffer
// iterators keep whitespace bytes, which formatted reading would skip.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::vector<uint8_t>> ReadPackage(const std::string& path) {
  std::map<std::string, std::vector<uint8_t>> entries;
  Package package;
  // Any reason given means that the package did not open.
  if (!OpenPackageWithReason(&package, path).empty()) return entries;
  // Entries count from 1 up to and including entryCount.
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    std::vector<uint8_t> bytes(package.entryLength[i]);
    ReadEntry(&package, bytes.data(), 1, static_cast<uint32_t>(bytes.size()), i);
    // Should a name occur twice, the later entry replaces the earlier one.
    entries[package.entryNames[i].get()] = std::move(bytes);
  }
  ClosePackage(&package);
  return entries;
}

namespace {

Picture DecodePng(const std::vector<uint8_t>& bytes) {
  png_image image;
  // libpng wants the structure zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
  // The format must be chosen before the size is worked out, which depends on it: three bytes a
  // pixel, so 2 x 2 needs 12.
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return {};
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// Only the generator's own JPEGs are decoded here; were one damaged, libjpeg's default error
// handling would end the test program, which fails the run as loudly as an assertion.
Picture DecodeJpeg(const std::vector<uint8_t>& bytes) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  // The error handler comes before the create call, which may already report through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Set between the two calls: reading the header fills in defaults, and starting the
  // decompression fixes the choice.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  Picture picture;
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  while (info.output_scanline < info.output_height) {
    // Each call advances output_scanline, so the row's place is worked out anew. At 240 wide, row
    // 2 starts at byte 1440.
    JSAMPROW row = &picture.rgb[static_cast<size_t>(info.output_scanline) * picture.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

// Low byte first: 0x34, 0x12 gives 0x1234. The caller must make sure that both bytes exist.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
// Each byte is widened before its shift, because a top byte of 0x80 or more would not fit a signed
// int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Writes exactly four characters, without the terminating zero.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

// Chooses by the leading bytes, not by the entry's name; anything else gives an empty picture.
Picture DecodePicture(const std::vector<uint8_t>& bytes) {
  if (bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P') return DecodePng(bytes);
  if (bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return DecodeJpeg(bytes);
  return {};
}

// Green gets six bits in the 565 form and five in the 555 form.
uint16_t Pack(const uint8_t* p, bool is565) {
  const int r = p[0], g = p[1], b = p[2];
  return is565 ? korvane_test::Pack565(r, g, b) : korvane_test::Pack555(r, g, b);
}

// Accepts just the plain layout: a 16-byte fmt chunk at 12 and the data chunk at 36, so samples
// start at 44.
Clip ParseWave(const std::vector<uint8_t>& b) {
  Clip clip;
  if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 12, "fmt ", 4) != 0 || U32(b, 16) != 16 ||
      std::memcmp(b.data() + 36, "data", 4) != 0) {
    return clip;
  }
  clip.formatTag = U16(b, 20);
  clip.channels = U16(b, 22);
  clip.rate = U32(b, 24);
  clip.bytesPerSecond = U32(b, 28);
  clip.bits = U16(b, 34);
  const uint32_t size = U32(b, 40);
  // Stops at the file's end even if the chunk claims more: 50 bytes claiming 100 give three
  // samples.
  for (size_t at = 44; at + 1 < b.size() && at < 44 + size; at += 2) {
    clip.samples.push_back(static_cast<int16_t>(U16(b, at)));
  }
  return clip;
}

std::vector<uint8_t> EncodeWave(const Clip& clip) {
  std::vector<uint8_t> b;
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  PutTag(b, "RIFF");
  // The file's length less the first 8 bytes: 1000 samples make 2000 data bytes, 2036 here and
  // 2044 in all.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, clip.formatTag);
  Put16(b, clip.channels);
  Put32(b, clip.rate);
  Put32(b, clip.bytesPerSecond);
  Put16(b, static_cast<uint32_t>(clip.channels * clip.bits / 8));
  Put16(b, clip.bits);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (int16_t s : clip.samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

std::vector<uint8_t> GreyPng(int width, int height, uint8_t grey) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  const std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, grey);
  png_alloc_size_t size = 0;
  // With no buffer, this call just measures the size needed.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
    return {};
  }
  // The second call has set size to the bytes really written.
  bytes.resize(size);
  return bytes;
}

// Collects standard output; standard error is not included unless the command redirects it.
Ran RunCommand(const std::string& command) {
  Ran ran;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return ran;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.output.append(buffer, n);
  // Waits for the command to end, after its output has been read to the end.
  const int status = pclose(pipe);
  // A command ended by a signal has no exit status and gives -1.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

}  // namespace asset_test

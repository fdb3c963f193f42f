// SPDX-License-Identifier: MIT
// `korvane-pkg check FILE`: every entry the game asks for, decoded as the game would need it.
// Pictures must have exactly the size the game asks for (read from the header with libpng and
// libjpeg), and one that has is decoded in full by the game's own decoder, with its bounds and
// refusals, so that check and the game never disagree; masks the size of their pictures; sounds
// must be WAVs in the one clip format the wave device is opened with.
#include "pkg/check.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "package/package.h"
#include "platform/image/formats.h"
#include "platform/printable.h"
#include "screens/package_entries.h"

namespace {

using screens::EntryKind;
using screens::PackageEntryNeed;

// The one clip format: the device is opened with it and every clip is played in it unchanged.
constexpr uint32_t kClipRate = 11025;
constexpr uint16_t kClipChannels = 1;
constexpr uint16_t kClipBits = 16;

struct Size {
  int width = 0;
  int height = 0;
};

// A decoded picture's size, or a description of why it does not decode.
struct Decoded {
  bool ok = false;
  Size size;
  std::string problem;
};

// A picture of another size than the game needs is reported by its size alone, without
// decoding it: only a picture of the right size is read through.
bool OtherSize(Size size, std::optional<Size> needed) {
  return needed && (size.width != needed->width || size.height != needed->height);
}

// A picture the header reads as of the needed size (or of any, when none is needed) is decoded
// by the game's own decoder, with its bounds and refusals: what it refuses, the game would.
Decoded GameVerdict(const std::vector<uint8_t>& bytes, Size size, const char* format) {
  if (platform::DecodesInMemory(bytes.data(), bytes.size(), static_cast<uint32_t>(size.width),
                                static_cast<uint32_t>(size.height))) {
    return {true, size, {}};
  }
  return {false, size, std::string("is a damaged ") + format + " (the game's decoder refuses it)"};
}

Decoded DecodePng(const std::vector<uint8_t>& bytes, std::optional<Size> needed) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return {false, {}, std::string("is not a readable PNG (") + image.message + ")"};
  }
  const Size size{static_cast<int>(image.width), static_cast<int>(image.height)};
  if (image.width > platform::kLargestPngSide || image.height > platform::kLargestPngSide) {
    png_image_free(&image);
    const std::string largest = std::to_string(platform::kLargestPngSide);
    return {false, size,
            "declares " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                ", and the game reads no PNG larger than " + largest + " x " + largest};
  }
  if (OtherSize(size, needed)) {
    png_image_free(&image);
    return {true, size, {}};
  }
  png_image_free(&image);
  return GameVerdict(bytes, size, "PNG");
}

struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

void JpegFailed(j_common_ptr info) {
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
  Size size;
};

// Only the header: the size, or libjpeg's reason why there is none.
void ReadJpegHeader(JpegState& state, const std::vector<uint8_t>& bytes) {
  jpeg_create_decompress(&state.info);
  state.info.mem->max_memory_to_use = platform::kJpegMemoryLimit;
  jpeg_mem_src(&state.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&state.info, TRUE);
  state.size = {static_cast<int>(state.info.image_width),
                static_cast<int>(state.info.image_height)};
  jpeg_destroy_decompress(&state.info);
}

Decoded DecodeJpeg(const std::vector<uint8_t>& bytes, std::optional<Size> needed) {
  JpegState state;
  state.info.err = jpeg_std_error(&state.errors.manager);
  state.errors.manager.error_exit = JpegFailed;
  state.errors.manager.emit_message = JpegMessage;
  state.errors.message[0] = '\0';
  if (setjmp(state.errors.escape)) {
    jpeg_destroy_decompress(&state.info);
    return {false, {}, std::string("is a damaged JPEG (") + state.errors.message + ")"};
  }
  ReadJpegHeader(state, bytes);
  if (OtherSize(state.size, needed)) return {true, state.size, {}};
  return GameVerdict(bytes, state.size, "JPEG");
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Decodes by content, as the game's decoder does, whatever the name's ending says.
// Without a needed size the picture is decoded whatever its size.
Decoded DecodePicture(const std::vector<uint8_t>& bytes, std::optional<Size> needed) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
    return DecodePng(bytes, needed);
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return DecodeJpeg(bytes, needed);
  }
  return {false, {}, "is neither a PNG nor a JPEG picture"};
}

uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

bool TagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// What is wrong with a sound clip, one item each; empty when the game can play it. The walk
// over the chunks is the game's own: "fmt " first, then chunk by chunk, sizes as they stand.
std::vector<std::string> SoundProblems(const std::vector<uint8_t>& b) {
  if (b.size() < 36 || !TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) {
    return {"is not a RIFF WAVE file"};
  }
  if (!TagAt(b, 12, "fmt ")) return {"does not begin with its \"fmt \" chunk"};
  const uint32_t formatSize = U32At(b, 16);
  if (formatSize < 16) return {"has a \"fmt \" chunk of " + std::to_string(formatSize) + " bytes"};

  std::vector<std::string> problems;
  const uint16_t tag = U16At(b, 20);
  const uint16_t channels = U16At(b, 22);
  const uint32_t rate = U32At(b, 24);
  const uint32_t bytesPerSecond = U32At(b, 28);
  const uint16_t blockAlign = U16At(b, 32);
  const uint16_t bits = U16At(b, 34);
  if (tag != 1) problems.push_back("format " + std::to_string(tag) + ", the game needs PCM (1)");
  if (channels != kClipChannels) {
    problems.push_back(std::to_string(channels) + " channels, the game needs 1");
  }
  if (rate != kClipRate) {
    problems.push_back(std::to_string(rate) + " samples a second, the game needs 11025");
  }
  if (bits != kClipBits) {
    problems.push_back(std::to_string(bits) + " bits a sample, the game needs 16");
  }
  // The note lengths are worked out from this field, so it must agree with the rest.
  if (problems.empty() && (bytesPerSecond != kClipRate * 2 || blockAlign != 2)) {
    problems.push_back("declares " + std::to_string(bytesPerSecond) + " bytes a second and " +
                       std::to_string(blockAlign) + " a sample frame, the game needs 22050 and 2");
  }

  uint64_t at = 20 + uint64_t{formatSize};
  uint32_t dataSize = 0;
  uint64_t dataStart = 0;
  while (at + 8 <= b.size()) {
    const uint32_t size = U32At(b, at + 4);
    if (TagAt(b, at, "data") && size != 0) {
      dataSize = size;
      dataStart = at + 8;
      break;
    }
    at += 8 + uint64_t{size};
  }
  if (dataSize == 0) {
    problems.push_back("has no \"data\" chunk with sound in it");
  } else if (dataStart + dataSize > b.size()) {
    problems.push_back("its \"data\" chunk announces " + std::to_string(dataSize) +
                       " bytes but holds " + std::to_string(b.size() - dataStart));
  } else if (dataSize % 2 != 0) {
    problems.push_back("its \"data\" chunk is not a whole number of 16-bit samples");
  }
  return problems;
}

}  // namespace

std::string PictureProblem(const std::vector<uint8_t>& bytes) {
  return DecodePicture(bytes, std::nullopt).problem;
}

namespace {

std::string Quoted(const std::string& name) { return "\"" + platform::Printable(name) + "\""; }

std::string SizeText(Size size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

}  // namespace

int CheckPackageFile(const std::string& path, std::ostream& out, std::ostream& err) {
  const std::string shown = platform::Printable(path);
  Package package;
  const std::string refused = OpenPackageWithReason(&package, path);
  if (!refused.empty()) {
    err << "korvane-pkg: " << shown << ": " << refused << "\n";
    ClosePackage(&package);
    return 1;
  }

  int faults = 0;
  auto fault = [&](const std::string& name, const std::string& what) {
    err << "korvane-pkg: " << shown << ": " << Quoted(name) << ": " << what << "\n";
    ++faults;
  };
  for (const PackageEntryNeed& wanted : screens::kPackageEntries) {
    const uint32_t entry = FindEntry(&package, wanted.name);
    if (entry == 0) {
      fault(wanted.name, "missing");
      continue;
    }
    std::vector<uint8_t> bytes(package.entryLength[entry]);
    const uint32_t got = ReadEntry(&package, bytes.data(), 1, static_cast<uint32_t>(bytes.size()), entry);
    if (got != bytes.size()) {
      fault(wanted.name, "only " + std::to_string(got) + " of its " +
                             std::to_string(bytes.size()) + " bytes can be read");
      continue;
    }
    if (wanted.kind == EntryKind::kSound) {
      for (const std::string& problem : SoundProblems(bytes)) fault(wanted.name, problem);
      continue;
    }
    const Size needed{wanted.width, wanted.height};
    const Decoded decoded = DecodePicture(bytes, needed);
    if (!decoded.ok) {
      fault(wanted.name, decoded.problem);
      continue;
    }
    if (decoded.size.width != needed.width || decoded.size.height != needed.height) {
      const std::string whose =
          wanted.kind == EntryKind::kMask ? " (the size of " + Quoted(wanted.picture) + ")" : "";
      fault(wanted.name, "is " + SizeText(decoded.size) + ", the game needs " +
                             SizeText(needed) + whose);
    }
  }
  const int32_t entries = package.entryCount;
  ClosePackage(&package);
  if (faults != 0) return 1;
  out << shown << ": " << entries << " entries, all as the game needs them\n";
  return 0;
}

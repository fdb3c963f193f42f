// SPDX-License-Identifier: MIT
// `korvane-pkg check FILE`: every entry the game asks for, decoded as the game would need it.
// Pictures must have exactly the size the game asks for (read from the header, picture_header.h),
// and one that has is decoded in full by the game's own decoder, with its bounds and
// refusals, so that check and the game never disagree; masks the size of their pictures; sounds
// must be WAVs in the one clip format the wave device is opened with. No entry is held whole: a
// picture is read only when its length is within what the game reads of it, and a sound's
// chunks are walked in place, so a package of any size is checked in little memory.
#include "pkg/check.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "package/package.h"
#include "pkg/picture_header.h"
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

// The game's largest picture, the size a picture is judged at when none is needed.
constexpr Size kLargestShown{240, 320};

// A picture the header reads as of the needed size (or of any, when none is needed) is decoded
// by the game's own decoder at that size (or at the largest the game shows), with its bounds
// and refusals: what it refuses, the game would.
Decoded GameVerdict(const std::vector<uint8_t>& bytes, Size size, std::optional<Size> needed,
                    const char* format) {
  const Size at = needed.value_or(kLargestShown);
  if (platform::DecodesInMemory(bytes.data(), bytes.size(), static_cast<uint32_t>(at.width),
                                static_cast<uint32_t>(at.height))) {
    return {true, size, {}};
  }
  if (const std::string& refusal = platform::LastDecodeRefusal(); !refusal.empty()) {
    return {false, size, refusal + " (the game's decoder refuses it)"};
  }
  return {false, size, std::string("is a damaged ") + format + " (the game's decoder refuses it)"};
}

Decoded DecodePng(const std::vector<uint8_t>& bytes, std::optional<Size> needed) {
  const pkg::PictureHeader header = pkg::ReadPngHeader(bytes);
  if (!header.ok) return {false, {}, header.problem};
  const Size size{static_cast<int>(header.width), static_cast<int>(header.height)};
  if (header.width > platform::kLargestPngSide || header.height > platform::kLargestPngSide) {
    const std::string largest = std::to_string(platform::kLargestPngSide);
    return {false, size,
            "declares " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                ", and the game reads no PNG larger than " + largest + " x " + largest};
  }
  if (OtherSize(size, needed)) return {true, size, {}};
  return GameVerdict(bytes, size, needed, "PNG");
}

Decoded DecodeJpeg(const std::vector<uint8_t>& bytes, std::optional<Size> needed) {
  const pkg::PictureHeader header = pkg::ReadJpegHeader(bytes);
  if (!header.ok) return {false, {}, header.problem};
  const Size size{static_cast<int>(header.width), static_cast<int>(header.height)};
  if (OtherSize(size, needed)) return {true, size, {}};
  return GameVerdict(bytes, size, needed, "JPEG");
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Decodes by content, as the game's decoder does, whatever the name's ending says.
// Without a needed size the picture is decoded whatever its size, as for the largest picture.
Decoded DecodePicture(const std::vector<uint8_t>& bytes, std::optional<Size> needed) {
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) {
    return DecodePng(bytes, needed);
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return DecodeJpeg(bytes, needed);
  }
  return {false, {}, "is neither a PNG nor a JPEG picture"};
}

// An entry read in place, a few bytes at a time, for the walk over a clip's chunks.
class EntryBytes {
 public:
  EntryBytes(Package* package, uint32_t entry) : package_(package), entry_(entry) {}
  uint64_t Size() const { return package_->entryLength[entry_]; }
  // The bytes at offset, or false when the entry ends before them.
  bool At(uint64_t offset, void* destination, uint32_t count) {
    if (offset + count > Size()) return false;
    package_->entryPosition[entry_] = static_cast<uint32_t>(offset);
    return ReadEntry(package_, destination, 1, count, entry_) == count;
  }

 private:
  Package* package_;
  uint32_t entry_;
};

uint16_t U16At(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }

uint32_t U32At(const uint8_t* b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

bool IsTag(const uint8_t* b, const char* tag) { return std::memcmp(b, tag, 4) == 0; }

// What is wrong with a sound clip, one item each; empty when the game can play it. The walk
// over the chunks is the game's own: "fmt " first, then chunk by chunk, sizes as they stand.
std::vector<std::string> SoundProblems(EntryBytes& clip) {
  uint8_t b[36] = {};
  if (!clip.At(0, b, sizeof b) || !IsTag(b, "RIFF") || !IsTag(b + 8, "WAVE")) {
    return {"is not a RIFF WAVE file"};
  }
  if (!IsTag(b + 12, "fmt ")) return {"does not begin with its \"fmt \" chunk"};
  const uint32_t formatSize = U32At(b + 16);
  if (formatSize < 16) return {"has a \"fmt \" chunk of " + std::to_string(formatSize) + " bytes"};

  std::vector<std::string> problems;
  const uint16_t tag = U16At(b + 20);
  const uint16_t channels = U16At(b + 22);
  const uint32_t rate = U32At(b + 24);
  const uint32_t bytesPerSecond = U32At(b + 28);
  const uint16_t blockAlign = U16At(b + 32);
  const uint16_t bits = U16At(b + 34);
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
  uint8_t chunk[8] = {};
  while (clip.At(at, chunk, sizeof chunk)) {
    const uint32_t size = U32At(chunk + 4);
    if (IsTag(chunk, "data") && size != 0) {
      dataSize = size;
      dataStart = at + 8;
      break;
    }
    at += 8 + uint64_t{size};
  }
  if (dataSize == 0) {
    problems.push_back("has no \"data\" chunk with sound in it");
  } else if (dataStart + dataSize > clip.Size()) {
    problems.push_back("its \"data\" chunk announces " + std::to_string(dataSize) +
                       " bytes but holds " + std::to_string(clip.Size() - dataStart));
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
  const std::string shown = platform::PrintablePath(path);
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
    if (wanted.kind == EntryKind::kSound) {
      EntryBytes clip(&package, entry);
      for (const std::string& problem : SoundProblems(clip)) fault(wanted.name, problem);
      continue;
    }
    const Size needed{wanted.width, wanted.height};
    // What the game would stop reading at is refused unread.
    const platform::PictureBounds bounds = platform::BoundsFor(wanted.width, wanted.height);
    if (std::string problem = platform::BytesProblem(bounds, package.entryLength[entry]);
        !problem.empty()) {
      fault(wanted.name, problem + " (the game's decoder refuses it)");
      continue;
    }
    std::vector<uint8_t> bytes(package.entryLength[entry]);
    const uint32_t got =
        ReadEntry(&package, bytes.data(), 1, static_cast<uint32_t>(bytes.size()), entry);
    if (got != bytes.size()) {
      fault(wanted.name, "only " + std::to_string(got) + " of its " +
                             std::to_string(bytes.size()) + " bytes can be read");
      continue;
    }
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

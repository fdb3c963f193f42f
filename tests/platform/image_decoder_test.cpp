// SPDX-License-Identifier: MIT
// The picture decoder against an outside reference: pictures written by ImageMagick decode to
// the pixels ImageMagick itself reads from them, at the size asked for, through the read
// callback in pieces no larger than the buffer; damaged ones give no bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/image_decoder.h"
#include "support/files.h"
#include "support/hostile_pictures.h"
#include "support/image_feed.h"
#include "support/image_magick.h"
#include "support/temp_folder.h"

namespace {

using korvane_test::Convert;
using korvane_test::ReadFile;
using korvane_test::TempFolder;

using korvane_test::Feed;
using korvane_test::LoaderRequest;

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // top row first, as ImageMagick writes raw pixels
};

// Decodes as the image loader does: a zero-filled 1024-byte buffer and 24 bits.
std::optional<Decoded> Decode(const std::vector<uint8_t>& bytes, uint32_t width, uint32_t height,
                              size_t piece = SIZE_MAX, Feed* seen = nullptr) {
  Feed local;
  Feed& feed = seen != nullptr ? *seen : local;
  feed.bytes = &bytes;
  feed.piece = piece;
  uint8_t buffer[1024] = {};
  platform::BitmapHandle bitmap = nullptr;
  platform::DecodeRequest request = LoaderRequest(feed, buffer, &bitmap, width, height);
  platform::DecodeImage(&request);
  if (bitmap == nullptr) return std::nullopt;
  platform::BitmapInfo info;
  EXPECT_TRUE(platform::GetBitmapInfo(bitmap, &info));
  Decoded out{info.width, info.height, {}};
  EXPECT_EQ(info.bitsPerPixel, 24);
  EXPECT_EQ(info.bytesPerRow, (info.width * 3 + 3) / 4 * 4);
  for (int y = 0; y < info.height; ++y) {
    const uint8_t* row = info.bits + size_t(info.height - 1 - y) * info.bytesPerRow;
    for (int x = 0; x < info.width; ++x) {
      out.rgb.insert(out.rgb.end(), {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
    }
  }
  platform::DeleteBitmap(bitmap);
  return out;
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
  return most;
}

class ImageDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!korvane_test::HaveConvert()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  }

  // Writes a picture with convert's arguments (and a format prefix such as "PNG8:" for the
  // file written) and returns its bytes.
  std::vector<uint8_t> Make(const std::string& name, const std::vector<std::string>& args,
                            const std::string& format = "") {
    std::vector<std::string> all = args;
    all.push_back(format + dir.Path(name));
    EXPECT_TRUE(Convert(all)) << name;
    return ReadFile(dir.Path(name));
  }

  // What ImageMagick reads from a picture: 8-bit red, green, blue, top row first, optionally
  // after its own operators.
  std::vector<uint8_t> Reference(const std::string& name,
                                 const std::vector<std::string>& operators = {}) {
    std::vector<std::string> all = {dir.Path(name)};
    all.insert(all.end(), operators.begin(), operators.end());
    all.insert(all.end(), {"-depth", "8", "rgb:" + dir.Path(name + ".rgb")});
    EXPECT_TRUE(Convert(all)) << name;
    return ReadFile(dir.Path(name + ".rgb"));
  }

  TempFolder dir;
};

const std::vector<std::string> kPlasma = {"-seed", "7", "-size", "40x30", "plasma:"};

std::vector<std::string> Plasma(std::vector<std::string> more) {
  std::vector<std::string> args = kPlasma;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

struct ReferenceCase {
  const char* name;
  const char* file;
  const char* format;
  std::vector<std::string> operators;
  int tolerance;  // PNG exactly; JPEG within 2 a channel (the two decoders' IDCTs differ)
};

class ImageDecoderReferenceTest : public ImageDecoderTest,
                                  public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(ImageDecoderReferenceTest, DecodesToWhatImageMagickReads) {
  const ReferenceCase& c = GetParam();
  const std::vector<uint8_t> bytes = Make(c.file, Plasma(c.operators), c.format);
  ASSERT_FALSE(bytes.empty());
  Feed feed;
  const std::optional<Decoded> decoded = Decode(bytes, 40, 30, SIZE_MAX, &feed);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 40);
  EXPECT_EQ(decoded->height, 30);
  EXPECT_LE(LargestDifference(decoded->rgb, Reference(c.file)), c.tolerance);
  EXPECT_EQ(feed.largestAsked, 1024u);
  EXPECT_EQ(feed.position, bytes.size());

  // Pieces of 7 bytes at a time give the same picture.
  const std::optional<Decoded> trickled = Decode(bytes, 40, 30, 7);
  ASSERT_TRUE(trickled.has_value());
  EXPECT_EQ(trickled->rgb, decoded->rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ImageDecoderReferenceTest,
    ::testing::Values(
        ReferenceCase{"png_rgb", "rgb.png", "PNG24:", {}, 0},
        ReferenceCase{"png_16_bit", "deep.png", "PNG48:", {}, 0},
        ReferenceCase{"png_palette", "palette.png", "PNG8:", {"-colors", "16"}, 0},
        ReferenceCase{"png_interlaced", "interlaced.png", "PNG24:", {"-interlace", "PNG"}, 0},
        ReferenceCase{"png_interlaced_16_bit", "interlaced48.png", "PNG48:",
                      {"-interlace", "PNG"}, 0},
        ReferenceCase{"png_grey", "grey.png", "", {"-colorspace", "Gray", "-depth", "8"}, 0},
        ReferenceCase{"png_grey_2_bit", "grey2.png", "", {"-colorspace", "Gray", "-depth", "2"}, 0},
        ReferenceCase{"png_alpha", "alpha.png", "PNG32:",
                      {"-alpha", "set", "-channel", "A", "-fx", "i/w", "+channel"}, 0},
        ReferenceCase{"png_palette_transparent", "palette_alpha.png", "PNG8:",
                      {"-colors", "16", "-alpha", "set", "-channel", "A", "-fx", "i<20?0:1",
                       "+channel"}, 0},
        ReferenceCase{"jpeg_colour", "colour.jpg", "", {"-quality", "90"}, 2},
        ReferenceCase{"jpeg_grey", "grey.jpg", "", {"-colorspace", "Gray", "-quality", "90"}, 2},
        ReferenceCase{"jpeg_progressive", "progressive.jpg", "",
                      {"-interlace", "Plane", "-quality", "90"}, 2},
        ReferenceCase{"jpeg_cmyk", "cmyk.jpg", "", {"-colorspace", "CMYK", "-quality", "95"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageDecoderTest, FixturesAreOfTheKindsTheyClaim) {
  // Guards the reference tests against ImageMagick quietly writing plainer files.
  const std::vector<uint8_t> deep = Make("deep.png", Plasma({}), "PNG48:");
  const std::vector<uint8_t> palette = Make("palette.png", Plasma({"-colors", "16"}), "PNG8:");
  const std::vector<uint8_t> interlaced =
      Make("interlaced.png", Plasma({"-interlace", "PNG"}), "PNG24:");
  const std::vector<uint8_t> grey2 =
      Make("grey2.png", Plasma({"-colorspace", "Gray", "-depth", "2"}));
  const std::vector<uint8_t> alpha = Make("alpha.png", Plasma({"-alpha", "set"}), "PNG32:");
  ASSERT_GT(deep.size(), 29u);
  EXPECT_EQ(deep[24], 16);          // IHDR bit depth
  EXPECT_EQ(palette[25], 3);        // IHDR colour type: palette
  EXPECT_EQ(interlaced[28], 1);     // IHDR interlace: Adam7
  EXPECT_EQ(grey2[24], 2);
  EXPECT_EQ(grey2[25], 0);          // grey
  EXPECT_EQ(alpha[25], 6);          // colour with alpha
  const std::vector<uint8_t> grey = Make("grey.jpg", Plasma({"-colorspace", "Gray"}));
  const std::vector<uint8_t> progressive = Make("progressive.jpg", Plasma({"-interlace", "Plane"}));
  const auto hasMarker = [](const std::vector<uint8_t>& b, uint8_t marker) {
    for (size_t i = 0; i + 1 < b.size(); ++i) {
      if (b[i] == 0xFF && b[i + 1] == marker) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasMarker(progressive, 0xC2));  // start of a progressive frame
  for (size_t i = 0; i + 9 < grey.size(); ++i) {
    if (grey[i] == 0xFF && (grey[i + 1] == 0xC0 || grey[i + 1] == 0xC1)) {
      EXPECT_EQ(grey[i + 9], 1) << "a grey JPEG has one component";
      break;
    }
  }
}

struct ResampleCase {
  const char* name;
  const char* size;  // of the stored picture
  uint32_t width, height;
  std::vector<std::string> reference;
  int tolerance;
};

class ImageDecoderResampleTest : public ImageDecoderTest,
                                 public ::testing::WithParamInterface<ResampleCase> {};

// ImageMagick's -scale is the area average and its triangle filter, when enlarging, is the
// bilinear interpolation between pixel centres. It works in 16 bits and brings the result to 8
// by rounding down, where this decoder rounds to nearest, so one level apart is allowed. A
// JPEG shrunk by the library's own scaled transform (each 8 x 8 block's mean taken straight
// from its coefficients) may stand a little further from the mean of ImageMagick's rounded
// full-size pixels: measured 2 here, 3 allowed.
TEST_P(ImageDecoderResampleTest, MatchesImageMagicksResampling) {
  const ResampleCase& c = GetParam();
  const std::vector<uint8_t> bytes =
      Make(c.name, {"-seed", "3", "-size", c.size, "plasma:", "-blur", "0x1"});
  const std::optional<Decoded> decoded = Decode(bytes, c.width, c.height);
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->width, int(c.width));
  ASSERT_EQ(decoded->height, int(c.height));
  EXPECT_LE(LargestDifference(decoded->rgb, Reference(c.name, c.reference)), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageDecoderResampleTest,
    ::testing::Values(
        ResampleCase{"half.png", "80x60", 40, 30, {"-scale", "40x30!"}, 1},
        ResampleCase{"uneven.png", "80x60", 30, 25, {"-scale", "30x25!"}, 1},
        ResampleCase{"enlarged.png", "20x15", 50, 40, {"-filter", "Triangle", "-resize", "50x40!"}, 1},
        ResampleCase{"mixed.png", "40x60", 70, 20, {"-filter", "Triangle", "-resize", "70x60!",
                                                    "-scale", "70x20!"}, 1},
        // Widened and shortened at once: the rows are summed down before they are widened,
        // which is what keeps a narrow picture of many rows from costing a wide row each.
        ResampleCase{"tall.png", "9x400", 480, 2, {"-filter", "Triangle", "-resize",
                                                    "480x400!", "-scale", "480x2!"}, 1},
        ResampleCase{"eighth.jpg", "320x240", 40, 30, {"-scale", "40x30!"}, 3}),
    [](const auto& info) {
      std::string name = info.param.name;
      return name.substr(0, name.find('.')) + "_" + name.substr(name.find('.') + 1);
    });

struct DamageCase {
  const char* name;
  const char* file;
  enum { kHalf, kWithoutEnd, kHeaderBroken, kEmpty } damage;
  std::vector<std::string> operators;
};

class ImageDecoderDamageTest : public ImageDecoderTest,
                               public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ImageDecoderDamageTest, GivesNoBitmap) {
  const DamageCase& c = GetParam();
  std::vector<uint8_t> bytes = Make(c.file, Plasma(c.operators));
  ASSERT_TRUE(Decode(bytes, 40, 30).has_value());
  const bool png = std::string(c.file).ends_with(".png");
  switch (c.damage) {
    case DamageCase::kHalf:
      bytes.resize(bytes.size() / 2);
      break;
    case DamageCase::kWithoutEnd:
      // A PNG without its end chunk; a JPEG without its end-of-image marker.
      bytes.resize(bytes.size() - (png ? 12 : 2));
      break;
    case DamageCase::kHeaderBroken:
      // The PNG's header chunk fails its CRC; the JPEG's first segment gets a bogus length.
      bytes[png ? 17 : 5] ^= 0x5A;
      break;
    case DamageCase::kEmpty:
      bytes.resize(png ? 8 : 2);
      break;
  }
  EXPECT_FALSE(Decode(bytes, 40, 30).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, ImageDecoderDamageTest,
    ::testing::Values(DamageCase{"png_half", "a.png", DamageCase::kHalf, {}},
                      DamageCase{"png_without_end", "a.png", DamageCase::kWithoutEnd, {}},
                      DamageCase{"png_header_broken", "a.png", DamageCase::kHeaderBroken, {}},
                      DamageCase{"png_signature_only", "a.png", DamageCase::kEmpty, {}},
                      DamageCase{"interlaced_half", "a.png", DamageCase::kHalf,
                                 {"-interlace", "PNG"}},
                      DamageCase{"jpeg_half", "a.jpg", DamageCase::kHalf, {}},
                      DamageCase{"jpeg_without_end", "a.jpg", DamageCase::kWithoutEnd, {}},
                      DamageCase{"jpeg_header_broken", "a.jpg", DamageCase::kHeaderBroken, {}},
                      DamageCase{"jpeg_start_only", "a.jpg", DamageCase::kEmpty, {}},
                      DamageCase{"progressive_half", "a.jpg", DamageCase::kHalf,
                                 {"-interlace", "Plane"}},
                      DamageCase{"progressive_without_end", "a.jpg", DamageCase::kWithoutEnd,
                                 {"-interlace", "Plane"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset of the first byte after a JPEG marker, or 0 when there is none.
size_t FindMarker(const std::vector<uint8_t>& bytes, uint8_t marker) {
  for (size_t i = 2; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == marker) return i + 2;
  }
  return 0;
}

void PutBig16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = uint8_t(value >> 8);
  bytes[at + 1] = uint8_t(value);
}

void PutBig32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  PutBig16(bytes, at, value >> 16);
  PutBig16(bytes, at + 2, value & 0xFFFF);
}

TEST_F(ImageDecoderTest, AJpegClaimingAHugeSizeIsDecodedSmallOrRefused) {
  for (const char* kind : {"baseline", "progressive"}) {
    SCOPED_TRACE(kind);
    std::vector<uint8_t> bytes = Make(
        std::string(kind) + ".jpg",
        Plasma({"-interlace", std::string(kind) == "baseline" ? "None" : "Plane"}));
    const size_t frame = std::max(FindMarker(bytes, 0xC0), FindMarker(bytes, 0xC2));
    ASSERT_NE(frame, 0u);
    PutBig16(bytes, frame + 3, 60000);  // height
    PutBig16(bytes, frame + 5, 60000);  // width
    // The data ends long before such a picture would; the decoder stops there.
    EXPECT_FALSE(Decode(bytes, 240, 320).has_value());
  }
}

// A Huffman table coding more symbols than a byte can name, in a segment long enough to hold
// them all, is refused (a reader that trusted the counts would write past its table).
TEST_F(ImageDecoderTest, AJpegHuffmanTableOfMoreThan256SymbolsIsRefused) {
  std::vector<uint8_t> bytes = Make("huffman.jpg", Plasma({}));
  ASSERT_TRUE(Decode(bytes, 40, 30).has_value());
  const size_t table = FindMarker(bytes, 0xC4);
  ASSERT_NE(table, 0u);
  constexpr uint32_t kSymbols = 260;
  std::vector<uint8_t> segment = {0xFF, 0xC4, 0, 0, 0x00};  // a DC table, id 0
  for (int bits = 1; bits <= 16; ++bits) segment.push_back(bits == 16 ? 255 : bits == 15 ? 5 : 0);
  segment.resize(segment.size() + kSymbols, 0);
  PutBig16(segment, 2, static_cast<uint32_t>(segment.size() - 2));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(table - 2), segment.begin(),
               segment.end());
  EXPECT_FALSE(Decode(bytes, 40, 30).has_value());
}

TEST_F(ImageDecoderTest, APngClaimingMoreThanTheCapIsRefused) {
  std::vector<uint8_t> bytes = Make("big.png", Plasma({}));
  ASSERT_TRUE(Decode(bytes, 40, 30).has_value());
  for (uint32_t side : {8193u, 60000u}) {
    PutBig32(bytes, 16, side);  // IHDR width, then its CRC made good again
    PutBig32(bytes, 29, static_cast<uint32_t>(crc32(0, bytes.data() + 12, 17)));
    EXPECT_FALSE(Decode(bytes, 40, 30).has_value()) << side;
  }
}

TEST_F(ImageDecoderTest, OtherDataAndUnmeetableRequestsGiveNoBitmap) {
  const std::vector<uint8_t> gif = Make("a.gif", Plasma({}));
  EXPECT_FALSE(Decode(gif, 40, 30).has_value());
  EXPECT_FALSE(Decode({}, 40, 30).has_value());

  const std::vector<uint8_t> png = Make("a.png", Plasma({}));
  EXPECT_FALSE(Decode(png, 0, 30).has_value());
  Feed feed;
  feed.bytes = &png;
  uint8_t buffer[1024] = {};
  platform::BitmapHandle bitmap = nullptr;
  platform::DecodeRequest request = LoaderRequest(feed, buffer, &bitmap, 40, 30);
  request.bitsPerPixel = 16;  // only 24-bit bitmaps are made
  platform::DecodeImage(&request);
  EXPECT_EQ(bitmap, nullptr);
}

TEST_F(ImageDecoderTest, BytesAlreadyInTheBufferComeFirst) {
  const std::vector<uint8_t> png = Make("a.png", Plasma({}));
  const std::optional<Decoded> whole = Decode(png, 40, 30);
  ASSERT_TRUE(whole.has_value());
  Feed feed;
  feed.bytes = &png;
  feed.position = 100;
  uint8_t buffer[1024] = {};
  std::memcpy(buffer, png.data(), 100);
  platform::BitmapHandle bitmap = nullptr;
  platform::DecodeRequest request = LoaderRequest(feed, buffer, &bitmap, 40, 30);
  request.bytesInBuffer = 100;
  platform::DecodeImage(&request);
  ASSERT_NE(bitmap, nullptr);
  platform::BitmapInfo info;
  ASSERT_TRUE(platform::GetBitmapInfo(bitmap, &info));
  // Top-left pixel, stored in the last row.
  const uint8_t* topLeft = info.bits + size_t(info.height - 1) * info.bytesPerRow;
  EXPECT_EQ(topLeft[2], whole->rgb[0]);
  EXPECT_EQ(topLeft[0], whole->rgb[2]);
  platform::DeleteBitmap(bitmap);
}

// Pictures shaped to cost far more than their size suggests. Each is refused as it is read, at
// the size the game shows its largest pictures, naming the bound it passed, by whichever
// decoder the program is built with; one just inside each bound still decodes.
TEST(ImageDecoderBounds, RefuseWhatCostsMoreThanAPictureShownAtTheSizeAskedFor) {
  constexpr uint32_t kWidth = 240, kHeight = 320;
  const std::string shown = "the game reads for a picture shown at 240 x 320";
  const std::string bytes = "holds more than the 5177344 bytes " + shown;
  const struct {
    const char* what;
    std::vector<uint8_t> picture;
    std::string refusal;  // empty: decodes
  } cases[] = {
      {"a 2800 x 2800 JPEG", korvane_test::ProgressiveJpeg(2800, 2800, 10),
       "is 2800 x 2800, more than the 1228800 pixels " + shown},
      {"a JPEG of the size shown, of 1,000 scans", korvane_test::ProgressiveJpeg(240, 320, 1000),
       "has more than 256 scans of its 240 x 320 pixels, more work than the game gives a picture "
       "shown at 240 x 320"},
      {"a JPEG of the size shown, of 256 scans", korvane_test::ProgressiveJpeg(240, 320, 256),
       ""},
      {"a PNG with a 12 MB chunk", korvane_test::PngWithLargeChunk(240, 320, 12 << 20), bytes},
      {"a PNG with a 1 MB chunk", korvane_test::PngWithLargeChunk(240, 320, 1 << 20), ""},
      {"a PNG whose stream begins with 12 MB of empty blocks",
       korvane_test::PngWithEmptyStoredBlocks(240, 320, (12 << 20) / 5), bytes},
      {"a black 8192 x 8192 PNG", korvane_test::BlackPng(8192, 8192),
       "is 8192 x 8192, more than the 1228800 pixels " + shown},
      {"a black 16-bit 8192 x 8192 PNG", korvane_test::BlackPng(8192, 8192, 16),
       "is 8192 x 8192, more than the 1228800 pixels " + shown},
      {"a black 16-bit PNG four times as wide and high", korvane_test::BlackPng(960, 1280, 16),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.picture.empty());
    const bool decodes = Decode(c.picture, kWidth, kHeight).has_value();
    EXPECT_EQ(decodes, c.refusal.empty());
    EXPECT_EQ(platform::LastDecodeRefusal(), c.refusal);
  }
}

}  // namespace

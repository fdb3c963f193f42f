// SPDX-License-Identifier: MIT
#include "render/sprite.h"

#include <algorithm>
#include <cstring>

#include "platform/make_or_null.h"
#include "render/back_buffer.h"

namespace render {
namespace {

bool HasPixels(const DecodedImage* image) {
  return image != nullptr && (image->pixels24 != nullptr || image->pixels16 != nullptr);
}

// Whether the columns [firstColumn, endColumn) of rows [firstRow, firstRow + rows), read with
// the sprite's row length, lie inside a picture of that size. A row length longer than the
// picture's width would step past its last row.
bool Inside(const DecodedImage& picture, uint32_t firstRow, uint32_t rows, uint32_t endColumn,
            uint16_t rowLength) {
  return firstRow + rows <= picture.height && endColumn <= picture.width &&
         rowLength <= picture.width;
}

// The fit test of every maker. endColumn is one past the last column a draw may read: the
// rectangle's right edge for a Sprite, the end of the strip for an AnimatedSprite. The mask is
// read at the same columns unless it has an origin of its own.
bool Fits(const Sprite& s, uint32_t endColumn) {
  if (!HasPixels(s.image)) return false;
  if (s.srcY + uint32_t{s.height} > s.image->height ||
      s.srcX + uint32_t{s.width} > s.image->width) {
    return false;
  }
  if (!Inside(*s.image, s.srcY, s.height, endColumn, s.rowLength)) return false;
  if (s.mask == nullptr) return true;
  const uint32_t maskEnd = s.maskX == s.srcX ? endColumn : s.maskX + uint32_t{s.width};
  return Inside(*s.mask, s.maskY, s.height, maskEnd, s.rowLength);
}

// The fields every maker sets alike; false when the save-under cannot be had.
bool Prepare(Sprite* s, DecodedImage* image, DecodedImage* mask, uint16_t* backBuffer,
             uint8_t* dirtyMap, uint16_t screenWidth, uint16_t screenHeight, uint16_t srcY,
             uint16_t srcX, uint16_t width, uint16_t height, uint16_t rowLength, uint16_t maskY,
             uint16_t maskX) {
  s->image = image;
  s->mask = mask;
  s->backBuffer = backBuffer;
  s->dirtyMap = dirtyMap;
  s->screenWidth = screenWidth;
  s->screenHeight = screenHeight;
  s->srcY = srcY;
  s->srcX = srcX;
  s->width = width;
  s->height = height;
  s->rowLength = rowLength;
  s->maskY = maskY == kSameAsSource ? srcY : maskY;
  s->maskX = maskX == kSameAsSource ? srcX : maskX;
  s->visibleWidth = width;
  s->visibleHeight = height;
  s->saveUnder = platform::MakeOrNull<uint16_t[]>(size_t{width} * height);
  return s->saveUnder != nullptr;
}

uint32_t StripEnd(uint16_t width, uint16_t frameCount) {
  return uint32_t{width} * std::max<uint16_t>(frameCount, 1);
}

}  // namespace

uint16_t Sprite::FrameX() { return srcX; }
uint16_t Sprite::MaskX() { return maskX; }
uint16_t Sprite::MaskY() { return maskY; }

uint16_t AnimatedSprite::FrameX() {
  if (currentFrame >= frameCount) currentFrame = 0;
  const auto column = static_cast<uint16_t>(width * currentFrame);
  ++currentFrame;
  return column;
}

namespace {

// Inlined into the draw loop, which blends every partly transparent pixel.
[[gnu::always_inline]] inline uint16_t Blend(uint16_t frame, uint16_t sprite, uint32_t k,
                                             bool is565) {
  const uint32_t b = frame;
  const uint32_t s = sprite;
  uint32_t br, bg, sr, sg;
  if (is565) {
    br = (b >> 8) & 0xF8;
    bg = (b >> 3) & 0xFC;
    sr = (s >> 8) & 0xF8;
    sg = (s >> 3) & 0xFC;
  } else {
    br = (b >> 7) & 0xF8;
    bg = (b >> 2) & 0xF8;
    sr = (s >> 7) & 0xF8;
    sg = (s >> 2) & 0xF8;
  }
  const uint32_t bb = (b << 3) & 0xFF;
  const uint32_t sb = (s << 3) & 0xFF;
  const uint32_t red = (br * (255 - k) + sr * k) / 255;
  const uint32_t green = (bg * (255 - k) + sg * k) / 255;
  const uint32_t blue = (bb * (255 - k) + sb * k) / 255;
  if (is565) {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
  }
  return static_cast<uint16_t>(((red & 0xF8) << 7) | ((green & 0xF8) << 2) | (blue >> 3));
}

struct Row {
  uint32_t columns;
  uint32_t fade;
  bool is565;
};

// One pixel: alpha 0, or alpha below the fade, leaves it alone and unmarked.
template <bool kMasked>
[[gnu::always_inline]] inline void DrawPixel(const Row row, const uint16_t* source,
                                             const uint8_t* alpha, uint16_t* back, uint8_t* dirty,
                                             uint32_t c) {
  const uint16_t s = source[c];
  const uint32_t a = kMasked ? alpha[c] : (s != 0 ? 255u : 0u);
  if (a == 0 || a < row.fade) return;
  dirty[c] = 1;
  const uint32_t k = a - row.fade;
  back[c] = k == 255 ? s : Blend(back[c], s, k, row.is565);
}

constexpr uint32_t kGroup = 8;
enum class Group { kClear, kSolid, kMixed };

// Eight alpha bytes all 0 (nothing drawn) or all 255 (the picture copied when there is no fade).
Group AlphaGroup(const uint8_t* alpha) {
  uint64_t bytes;
  std::memcpy(&bytes, alpha, sizeof bytes);
  return bytes == 0 ? Group::kClear : bytes == ~uint64_t{0} ? Group::kSolid : Group::kMixed;
}

// Without a mask: eight pixels all black, or none of them black.
Group SourceGroup(const uint16_t* source) {
  constexpr uint64_t kLow = 0x0001000100010001, kHigh = 0x8000800080008000;
  uint64_t halves[2];
  std::memcpy(halves, source, sizeof halves);
  if ((halves[0] | halves[1]) == 0) return Group::kClear;
  const auto anyZero = [](uint64_t v) { return ((v - kLow) & ~v & kHigh) != 0; };
  return anyZero(halves[0]) || anyZero(halves[1]) ? Group::kMixed : Group::kSolid;
}

// Eight pixels side by side, worked on at once by the compiler's vector operations.
using Lanes = uint16_t __attribute__((vector_size(16)));
using SignedLanes = int16_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(8)));

// x / 255 rounded down for every x up to 255 x 255, which each channel's sum stays within.
[[gnu::always_inline]] inline Lanes DivideBy255(Lanes x) { return (x + (x >> 8) + 1) >> 8; }

// Eight pixels exactly as DrawPixel draws each: every lane computes both outcomes, and the lanes
// left alone keep their frame pixel and their mark.
template <bool kMasked>
[[gnu::always_inline]] inline void DrawGroup(const Row row, const uint16_t* source,
                                             const uint8_t* alpha, uint16_t* back, uint8_t* dirty) {
  Lanes s, b;
  std::memcpy(&s, source, sizeof s);
  std::memcpy(&b, back, sizeof b);
  Lanes a;
  if constexpr (kMasked) {
    Bytes bytes;
    std::memcpy(&bytes, alpha, sizeof bytes);
    a = __builtin_convertvector(bytes, Lanes);
  } else {
    a = (s != 0) & 255;
  }
  // Alpha and fade are at most 255, so a signed compare holds; "not 0 and at least the fade"
  // is "above the fade less one", or above 0 with no fade.
  const int16_t below = static_cast<int16_t>(row.fade == 0 ? 0 : row.fade - 1);
  const Lanes drawn = reinterpret_cast<Lanes>(reinterpret_cast<SignedLanes>(a) > below);
  const Lanes k = a - static_cast<uint16_t>(row.fade);
  Lanes br, bg, sr, sg;
  if (row.is565) {
    br = (b >> 8) & 0xF8;
    bg = (b >> 3) & 0xFC;
    sr = (s >> 8) & 0xF8;
    sg = (s >> 3) & 0xFC;
  } else {
    br = (b >> 7) & 0xF8;
    bg = (b >> 2) & 0xF8;
    sr = (s >> 7) & 0xF8;
    sg = (s >> 2) & 0xF8;
  }
  const Lanes bb = (b << 3) & 0xFF;
  const Lanes sb = (s << 3) & 0xFF;
  const Lanes rest = 255 - k;
  const Lanes red = DivideBy255(br * rest + sr * k);
  const Lanes green = DivideBy255(bg * rest + sg * k);
  const Lanes blue = DivideBy255(bb * rest + sb * k);
  Lanes drawnPixel;
  if (row.is565) {
    // At full weight the 5-6-5 blend gives the picture's own pixel back.
    drawnPixel = ((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3);
  } else {
    // The 5-5-5 blend drops the top bit, which a pixel copied at full weight keeps.
    const Lanes opaque = k == 255;
    const Lanes blended = ((red & 0xF8) << 7) | ((green & 0xF8) << 2) | (blue >> 3);
    drawnPixel = (s & opaque) | (blended & ~opaque);
  }
  const Lanes out = (drawnPixel & drawn) | (b & ~drawn);
  std::memcpy(back, &out, sizeof out);
  Bytes marks;
  std::memcpy(&marks, dirty, sizeof marks);
  marks |= __builtin_convertvector(drawn & 1, Bytes);
  std::memcpy(dirty, &marks, sizeof marks);
}

// One row of a drawing, its save-under already taken. Without a mask black is transparent.
// Eight pixels at a time: groups all transparent, or all opaque with no fade, are settled at
// once, the others in the eight lanes of DrawGroup; the last few of a row pixel by pixel.
// The pixel layout is fixed for the row's loop, so that no group branches on it.
template <bool kMasked, bool kIs565>
void DrawRow(Row row, const uint16_t* source, const uint8_t* alpha, uint16_t* back,
             uint8_t* dirty) {
  row.is565 = kIs565;
  uint32_t c = 0;
  for (; c + kGroup <= row.columns; c += kGroup) {
    const Group group = kMasked ? AlphaGroup(alpha + c) : SourceGroup(source + c);
    if (group == Group::kClear) continue;
    if (group == Group::kSolid && row.fade == 0) {
      std::copy_n(source + c, kGroup, back + c);
      std::memset(dirty + c, 1, kGroup);
      continue;
    }
    DrawGroup<kMasked>(row, source + c, kMasked ? alpha + c : nullptr, back + c, dirty + c);
  }
  for (; c < row.columns; ++c) DrawPixel<kMasked>(row, source, alpha, back, dirty, c);
}

}  // namespace

uint16_t BlendPixel(uint16_t frame, uint16_t sprite, uint32_t k, bool is565) {
  return Blend(frame, sprite, k, is565);
}

void Sprite::Draw(int32_t x, int32_t y, uint8_t fade) {
  Erase();
  lastX = x;
  lastY = y;
  const int64_t x64 = x, y64 = y;
  if (y64 + height < 0 || x64 + width < 0 || y64 > kFrameHeight || x64 > kFrameWidth) return;

  const uint16_t fx = FrameX();
  // A mask that starts where the colour starts follows the animation frames.
  const uint16_t mx = maskX == srcX ? fx : maskX;
  const uint16_t* pixels = image->DisplayPixels();

  // The bounds are the frame's; screenWidth is only the row length.
  const int64_t top = std::max<int64_t>(y64, 0);
  const int64_t left = std::max<int64_t>(x64, 0);
  clipTop = static_cast<uint16_t>(top - y64);
  clipLeft = static_cast<uint16_t>(left - x64);
  visibleHeight = static_cast<uint16_t>(std::min<int64_t>(y64 + height, kFrameHeight) - top);
  visibleWidth = static_cast<uint16_t>(std::min<int64_t>(x64 + width, kFrameWidth) - left);
  const size_t frameStart = static_cast<size_t>(top) * screenWidth + static_cast<size_t>(left);
  backStart = backBuffer + frameStart;
  dirtyStart = dirtyMap + frameStart;

  if (mask != nullptr && mask->AlphaBytes() == nullptr) return;
  if (pixels == nullptr) return;

  const bool is565 = image->Is565() != 0;
  const size_t sourceStart = size_t{uint32_t{srcY} + clipTop} * rowLength + clipLeft + fx;
  const size_t maskStart = size_t{uint32_t{maskY} + clipTop} * rowLength + clipLeft + mx;
  const Row row{visibleWidth, fade, is565};
  for (uint32_t r = 0; r < visibleHeight; ++r) {
    const uint16_t* source = pixels + sourceStart + size_t{r} * rowLength;
    uint16_t* back = backStart + size_t{r} * screenWidth;
    uint8_t* dirty = dirtyStart + size_t{r} * screenWidth;
    // Every visible pixel is saved, also those the drawing leaves untouched.
    std::copy_n(back, row.columns, &saveUnder[size_t{r} * width]);
    const uint8_t* alpha =
        mask != nullptr ? mask->AlphaBytes() + maskStart + size_t{r} * rowLength : nullptr;
    if (mask != nullptr) {
      (is565 ? DrawRow<true, true> : DrawRow<true, false>)(row, source, alpha, back, dirty);
    } else {
      (is565 ? DrawRow<false, true> : DrawRow<false, false>)(row, source, alpha, back, dirty);
    }
  }
  drawn = 1;
}

void Sprite::Erase() {
  if (drawn == 0) return;
  for (uint32_t r = 0; r < visibleHeight; ++r) {
    std::copy_n(&saveUnder[size_t{r} * width], visibleWidth, backStart + size_t{r} * screenWidth);
    std::memset(dirtyStart + size_t{r} * screenWidth, 1, visibleWidth);
  }
  drawn = 0;
}

SpritePtr MakeSprite(DecodedImage* image, DecodedImage* mask, uint16_t* backBuffer,
                     uint8_t* dirtyMap, uint16_t screenWidth, uint16_t screenHeight, uint16_t srcY,
                     uint16_t srcX, uint16_t width, uint16_t height, uint16_t rowLength,
                     uint16_t maskY, uint16_t maskX) {
  auto sprite = platform::MakeOrNull<Sprite, SpriteDeleter>();
  if (sprite == nullptr) return nullptr;
  if (!Prepare(sprite.get(), image, mask, backBuffer, dirtyMap, screenWidth, screenHeight, srcY,
               srcX, width, height, rowLength, maskY, maskX) ||
      !Fits(*sprite, uint32_t{srcX} + width)) {
    return nullptr;
  }
  return sprite;
}

SpritePtr MakeSpriteFrom(Sprite& other) {
  return MakeSprite(other.image, other.mask, other.backBuffer, other.dirtyMap, other.screenWidth,
                    other.screenHeight, other.srcY, other.srcX, other.width, other.height,
                    other.rowLength, other.MaskY(), other.MaskX());
}

AnimatedSpritePtr MakeAnimatedSprite(DecodedImage* image, DecodedImage* mask, uint16_t* backBuffer,
                                     uint8_t* dirtyMap, uint16_t screenWidth, uint16_t screenHeight,
                                     uint16_t srcY, uint16_t srcX, uint16_t width, uint16_t height,
                                     uint16_t rowLength, uint16_t frameCount) {
  auto sprite = platform::MakeOrNull<AnimatedSprite, SpriteDeleter>();
  if (sprite == nullptr) return nullptr;
  sprite->frameCount = frameCount;
  // The frames lie side by side from column 0, so the whole strip must be in the picture.
  if (!Prepare(sprite.get(), image, mask, backBuffer, dirtyMap, screenWidth, screenHeight, srcY,
               srcX, width, height, rowLength, srcY, srcX) ||
      !Fits(*sprite, std::max(uint32_t{srcX} + width, StripEnd(width, frameCount)))) {
    return nullptr;
  }
  return sprite;
}

AnimatedSpritePtr MakeAnimatedSpriteFrom(AnimatedSprite& other) {
  AnimatedSpritePtr sprite =
      MakeAnimatedSprite(other.image, other.mask, other.backBuffer, other.dirtyMap,
                         other.screenWidth, other.screenHeight, other.srcY, other.srcX, other.width,
                         other.height, other.rowLength, other.frameCount);
  if (sprite != nullptr) sprite->currentFrame = other.currentFrame;
  return sprite;
}

void DeleteSprite(Sprite* sprite) {
  if (sprite == nullptr) return;
  if (auto* animated = dynamic_cast<AnimatedSprite*>(sprite)) {
    delete animated;
    return;
  }
  // Known here to be exactly a Sprite, so its own destructor is the whole of it.
  sprite->Sprite::~Sprite();
  ::operator delete(sprite);
}

void DeleteSprite(AnimatedSprite* sprite) { delete sprite; }

}  // namespace render

// SPDX-License-Identifier: MIT
#include "render/decoded_image.h"

#include <cstring>

#include "platform/display.h"
#include "platform/make_or_null.h"

namespace render {

// Loads one picture from a package into a DecodedImage. LoadImage looks up the entry, hands the
// decoder a request whose read callback is ReadImageData, and has CopyRows turn the resulting
// bitmap into either 24-bit pixels or alpha bytes. The callback receives only a number, so the
// package reaches it through imagePackage, which makes a load depend on shared state. A failed
// lookup, decode or copy leaves the image without buffers and is noted in lastPictureFault.
Package* imagePackage = nullptr;
PictureFault lastPictureFault;

namespace {

constexpr uint32_t kWorkBufferSize = 1024;
constexpr size_t kLongestName = 259;  // what fits the 260-byte buffer of the entry lookup

void FreeBuffers(DecodedImage* image) {
  image->pixels24.reset();
  image->pixels16.reset();
  image->alphaBytes.reset();
}

// Copies the bottom-up bitmap into the image's top-down rows: the pixels of a colour picture,
// the first (blue) byte of each pixel of a mask picture. False when the bitmap is not the
// 24-bit picture of the requested size that the decoder promises.
bool CopyRows(DecodedImage* image, const platform::BitmapInfo& info, bool maskOnly) {
  const uint32_t width = image->width;
  const uint32_t height = image->height;
  // Rows may be longer than their pixels, for instance padded from 15 to 16 bytes at width 5, so
  // only a shorter row is refused.
  if (info.bits == nullptr || info.bitsPerPixel != 24 || info.width != int32_t(width) ||
      info.height != int32_t(height) || info.bytesPerRow < int32_t(width * 3)) {
    return false;
  }
  const size_t pixels = size_t{width} * height;
  if (maskOnly) {
    image->alphaBytes = platform::MakeOrNull<uint8_t[]>(pixels);
    if (image->alphaBytes == nullptr) return false;
  } else {
    image->pixels24 = platform::MakeOrNull<uint8_t[]>(pixels * 3);
    if (image->pixels24 == nullptr) return false;
  }
  for (uint32_t i = 0; i < height; ++i) {
    // With height 3, output row 0 comes from bitmap row 2 and output row 2 from bitmap row 0.
    const uint8_t* source = info.bits + size_t{height - 1 - i} * info.bytesPerRow;
    if (maskOnly) {
      uint8_t* out = image->alphaBytes.get() + size_t{i} * width;
      for (uint32_t c = 0; c < width; ++c) out[c] = source[c * 3];
    } else {
      std::memcpy(image->pixels24.get() + size_t{i} * width * 3, source, size_t{width} * 3);
    }
  }
  return true;
}

}  // namespace

DecodedImage* LoadImage(DecodedImage* image, platform::DeviceContext deviceContext,
                        Package* package, const char* name, uint16_t width, uint16_t height,
                        int32_t formatFlags, uint8_t dither, uint16_t bitDepth, uint8_t maskOnly) {
  if (image == nullptr) return nullptr;
  // Cleared before anything can fail, so a reused image never shows its previous picture after a
  // failed load.
  FreeBuffers(image);
  image->height = height;
  image->width = width;
  image->dither = dither;
  image->bitsPerPixel = bitDepth;
  image->is565 = (formatFlags & platform::kFormat565) != 0 ? 1 : 0;
  // Must be set before DecodeImage runs, because ReadImageData reads from it.
  imagePackage = package;

  uint8_t work[kWorkBufferSize] = {};
  char entryName[kLongestName + 1] = {};
  if (package == nullptr || name == nullptr) return image;
  // Copies at most 259 characters; the zeroed last byte ends the string, and a longer name is
  // looked up cut short.
  std::strncpy(entryName, name, kLongestName);
  const uint32_t entry = FindEntry(package, entryName);
  if (entry == 0) {
    lastPictureFault = {entryName, true, {}};
    return image;
  }

  platform::BitmapHandle bitmap = nullptr;
  platform::DecodeRequest request;
  request.buffer = work;
  request.capacity = kWorkBufferSize;
  request.bytesInBuffer = 0;
  request.bitmapSlot = &bitmap;
  request.bitsPerPixel = bitDepth;
  // Comes back to ReadImageData as userValue, telling it which entry to read.
  request.userValue = entry;
  request.deviceContext = deviceContext;
  request.scalePercent = 100;
  request.maxWidth = width;
  request.maxHeight = height;
  request.read = ReadImageData;
  request.progress = ImageProgress;
  request.overrideColour = 0xFFFFFFFF;
  platform::DecodeImage(&request);
  // Freed as the load ends, after the rows are copied out of it.
  const platform::BitmapPtr owned(bitmap);
  if (bitmap == nullptr) {
    lastPictureFault = {entryName, false, platform::LastDecodeRefusal()};
    return image;
  }

  platform::BitmapInfo info;
  // A zero width or height skips the copy, leaving the image without buffers and lastPictureFault
  // unchanged.
  if (width != 0 && height != 0 && platform::GetBitmapInfo(bitmap, &info) &&
      !CopyRows(image, info, maskOnly != 0)) {
    FreeBuffers(image);
    lastPictureFault = {entryName, false, {}};
  }
  return image;
}

uint32_t ReadImageData(uint8_t* buffer, uint32_t capacity, uintptr_t userValue) {
  // Entry 0 is what FindEntry gives for a missing name, so it yields no bytes.
  if (userValue == 0 || imagePackage == nullptr) return 0;
  return ReadEntry(imagePackage, buffer, 1, capacity, static_cast<uint32_t>(userValue));
}

void ImageProgress(uintptr_t) {}

}  // namespace render

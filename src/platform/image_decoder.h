// SPDX-License-Identifier: MIT
#pragma once
// The image-decoding role: JPEG and PNG bytes pulled through a read callback, delivered as a
// bottom-up 24-bit blue-green-red bitmap of exactly the requested size, rows padded to 4 bytes.
// A picture of another size is resampled (area average shrinking, bilinear enlarging). Grey,
// palette, 16-bit, interlaced and alpha PNGs and grey or CMYK JPEGs all become colour; alpha
// is dropped. Damaged or truncated data, a PNG over 8192 pixels a side, a JPEG needing more
// than 16 MB of the library's own memory, or a picture costing more than its bounds allow
// (pixels, bytes and scans, from the size asked for) gives no bitmap; decoding never stops the
// program.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using ImageReadCallback = uint32_t (*)(uint8_t* buffer, uint32_t capacity, uintptr_t userValue);
using ImageProgressCallback = void (*)(uintptr_t userValue);

struct Bitmap;  // owned by the decoder until DeleteBitmap
using BitmapHandle = Bitmap*;

struct DecodeRequest {
  uint32_t size = sizeof(DecodeRequest);
  uint8_t* buffer = nullptr;  // work buffer the decoder reads through, capacity bytes at a time
  uint32_t capacity = 0;
  uint32_t bytesInBuffer = 0;  // already in the buffer: the data's first bytes
  BitmapHandle* bitmapSlot = nullptr;  // receives the bitmap, or stays nullptr
  uint32_t reserved = 0;
  uint32_t bitsPerPixel = 24;  // only 24 is made
  uintptr_t userValue = 0;  // handed back to both callbacks
  void* deviceContext = nullptr;
  uint32_t scalePercent = 100;
  uint32_t maxWidth = 0;  // the size of the bitmap made
  uint32_t maxHeight = 0;
  ImageReadCallback read = nullptr;
  ImageProgressCallback progress = nullptr;
  uint32_t overrideColour = 0xFFFFFFFF;
};

struct BitmapInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerRow = 0;
  uint16_t bitsPerPixel = 0;
  uint8_t* bits = nullptr;  // the rows, the picture's last row first
};

void DecodeImage(DecodeRequest* request);
// Why the last DecodeImage gave no bitmap, when one of the picture's bounds refused it ("is
// 2800 x 2800, more than the ..."); empty otherwise (damaged data, a bitmap made).
const std::string& LastDecodeRefusal();
[[nodiscard]] bool GetBitmapInfo(BitmapHandle bitmap, BitmapInfo* info);
void DeleteBitmap(BitmapHandle bitmap);

struct BitmapDeleter {
  void operator()(BitmapHandle bitmap) const { DeleteBitmap(bitmap); }
};
// The bitmap a request's slot received, owned by its reader.
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

}  // namespace platform

// SPDX-License-Identifier: MIT
#include "platform/image_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/image/bitmap.h"
#include "platform/image/formats.h"

namespace platform {

// Turns a request into a bitmap owned by the caller. DecodeImage wraps the request in a
// ByteSource, picks a decoder by the leading bytes, and hands the result out through the request's
// slot as a raw pointer, to be given back to DeleteBitmap. DecodesInMemory takes the same path
// with a callback that reads from memory, so its answer comes from the same decoders.
std::unique_ptr<Bitmap> MakeBitmap(uint32_t width, uint32_t height) {
  // The limit on width keeps width * 3 + 3 within an int32_t for the row size below.
  if (width == 0 || height == 0 || width > INT32_MAX / 4 || height > INT32_MAX) return nullptr;
  try {
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = static_cast<int32_t>(width);
    bitmap->height = static_cast<int32_t>(height);
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 16.
    bitmap->bytesPerRow = static_cast<int32_t>((width * 3 + 3) & ~3u);
    bitmap->bits.assign(size_t(bitmap->bytesPerRow) * height, 0);
    return bitmap;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void DecodeImage(DecodeRequest* request) {
  if (request == nullptr || request->bitmapSlot == nullptr) return;
  *request->bitmapSlot = nullptr;
  // Clears the last picture's reason; otherwise SetDecodeRefusal would keep it over a new one.
  SetDecodeRefusal({});
  // Only the 24-bit pictures the game asks for are made.
  if (request->bitsPerPixel != 24 || request->maxWidth == 0 || request->maxHeight == 0) return;
  try {
    ByteSource source(*request);
    const ByteSource::Span signature = source.Signature();
    std::unique_ptr<Bitmap> bitmap;
    // Data that matches neither format leaves the bitmap null, with no refusal set here.
    if (LooksLikePng(signature)) {
      bitmap = DecodePng(source, request->maxWidth, request->maxHeight);
    } else if (LooksLikeJpeg(signature)) {
      bitmap = DecodeJpeg(source, request->maxWidth, request->maxHeight);
    }
    *request->bitmapSlot = bitmap.release();
  } catch (const std::bad_alloc&) {
    *request->bitmapSlot = nullptr;
  }
}

namespace {

struct MemoryPicture {
  const uint8_t* data;
  size_t size;
  size_t at;
};

uint32_t ReadMemory(uint8_t* buffer, uint32_t capacity, uintptr_t userValue) {
  auto* picture = reinterpret_cast<MemoryPicture*>(userValue);
  // Advancing at by each count makes 2500 bytes arrive as 1024, 1024 and 452; a further call gives
  // 0, which ByteSource takes as the end.
  const size_t count = std::min<size_t>(capacity, picture->size - picture->at);
  std::memcpy(buffer, picture->data + picture->at, count);
  picture->at += count;
  return static_cast<uint32_t>(count);
}

}  // namespace

bool DecodesInMemory(const uint8_t* data, size_t size, uint32_t width, uint32_t height) {
  MemoryPicture picture{data, size, 0};
  // Read in pieces as the game's loader reads (1 KiB), though the bytes are at hand.
  std::vector<uint8_t> work(1024);
  BitmapHandle bitmap = nullptr;
  DecodeRequest request;
  request.buffer = work.data();
  request.capacity = static_cast<uint32_t>(work.size());
  request.bitmapSlot = &bitmap;
  // The picture's address travels as the user value, so it must stay alive until DecodeImage
  // returns.
  request.userValue = reinterpret_cast<uintptr_t>(&picture);
  request.maxWidth = width;
  request.maxHeight = height;
  request.read = ReadMemory;
  DecodeImage(&request);
  return BitmapPtr(bitmap) != nullptr;
}

bool GetBitmapInfo(BitmapHandle bitmap, BitmapInfo* info) {
  if (bitmap == nullptr || info == nullptr) return false;
  info->width = bitmap->width;
  info->height = bitmap->height;
  info->bytesPerRow = bitmap->bytesPerRow;
  info->bitsPerPixel = bitmap->bitsPerPixel;
  // Points into the bitmap's own storage, so it is valid only until the bitmap is deleted; the
  // bottom row comes first.
  info->bits = bitmap->bits.data();
  return true;
}

void DeleteBitmap(BitmapHandle bitmap) { delete bitmap; }

}  // namespace platform

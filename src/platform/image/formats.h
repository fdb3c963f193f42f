// SPDX-License-Identifier: MIT
#pragma once
// The two picture formats the decoder reads. Each gives a bitmap of exactly width x height,
// or none for data it cannot read; neither ever stops the program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/image/bitmap.h"
#include "platform/image/byte_source.h"
#include "platform/image/picture_bounds.h"

namespace platform {

// The decoder's bounds, which korvane-pkg check applies too. A PNG declaring a larger side is
// refused before a row is read.
constexpr uint32_t kLargestPngSide = 8192;
// libjpeg's own buffers are bounded so that a picture claiming a huge size is refused instead
// of taking the machine's memory (a progressive picture keeps all its coefficients).
constexpr long kJpegMemoryLimit = 16L * 1024 * 1024;

bool LooksLikeJpeg(ByteSource::Span signature);
bool LooksLikePng(ByteSource::Span signature);

// The decoder's verdict on a whole picture held in memory, read at width x height as the game
// would load it: true when it gives a bitmap. korvane-pkg check judges pictures by this, so
// that its verdict and the game's are the same, with the same bounds (LastDecodeRefusal says
// which refused it).
[[nodiscard]] bool DecodesInMemory(const uint8_t* data, size_t size, uint32_t width,
                                   uint32_t height);

std::unique_ptr<Bitmap> DecodeJpeg(ByteSource& source, uint32_t width, uint32_t height);
std::unique_ptr<Bitmap> DecodePng(ByteSource& source, uint32_t width, uint32_t height);

}  // namespace platform

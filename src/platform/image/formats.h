// SPDX-License-Identifier: MIT
#pragma once
// The two picture formats the decoder reads. Each gives a bitmap of exactly width x height,
// or none for data it cannot read; neither ever stops the program.
#include <cstdint>
#include <memory>

#include "platform/image/bitmap.h"
#include "platform/image/byte_source.h"

namespace platform {

bool LooksLikeJpeg(ByteSource::Span signature);
bool LooksLikePng(ByteSource::Span signature);

std::unique_ptr<Bitmap> DecodeJpeg(ByteSource& source, uint32_t width, uint32_t height);
std::unique_ptr<Bitmap> DecodePng(ByteSource& source, uint32_t width, uint32_t height);

}  // namespace platform

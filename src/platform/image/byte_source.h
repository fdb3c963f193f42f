// SPDX-License-Identifier: MIT
#pragma once
// The bytes of a picture as the decoder's caller hands them over: pulled through the read
// callback into the request's own buffer, one piece at a time, never more than it holds, and
// never more in all than the bounds of the picture asked for allow (formats.h): past them the
// data ends, with the reason kept for LastDecodeRefusal.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/image/picture_bounds.h"
#include "platform/image_decoder.h"

namespace platform {

class ByteSource {
 public:
  struct Span {
    const uint8_t* data = nullptr;
    size_t size = 0;
  };

  explicit ByteSource(const DecodeRequest& request);

  // The bounds of the picture the request asks for.
  const PictureBounds& Bounds() const { return bounds_; }

  // Takes up to 8 leading bytes aside to tell the format by, without losing them for the
  // decoder: they are the first bytes Available gives.
  Span Signature();
  // The bytes not yet consumed of the current piece, pulling the next piece when it is used
  // up; empty at the end of the data. The bytes stay valid until the next call.
  Span Available();
  void Consume(size_t count);
  // Copies up to count bytes; fewer only at the end of the data.
  size_t Read(uint8_t* destination, size_t count);

 private:
  void Pull();

  const DecodeRequest& request_;
  PictureBounds bounds_;
  uint64_t pulled_ = 0;
  std::array<uint8_t, 8> signature_{};
  size_t signatureSize_ = 0;
  size_t signaturePosition_ = 0;
  size_t pieceSize_ = 0;
  size_t piecePosition_ = 0;
  bool ended_ = false;
};

}  // namespace platform

// SPDX-License-Identifier: MIT
#include "platform/image/byte_source.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

// Joins the caller's pieces into one stream. Bytes already in the request's buffer form the first
// piece, and Pull overwrites that buffer with each later one. Signature must therefore come before
// any other reading: it copies the leading bytes out, and Available gives them back before the
// rest of the piece. The request is held by reference and must outlive this object.
ByteSource::ByteSource(const DecodeRequest& request)
    : request_(request), bounds_(BoundsFor(request.maxWidth, request.maxHeight)) {
  if (request.buffer == nullptr || request.capacity == 0) {
    ended_ = true;
    return;
  }
  pieceSize_ = std::min(request.bytesInBuffer, request.capacity);
  pulled_ = pieceSize_;
}

void ByteSource::Pull() {
  piecePosition_ = 0;
  pieceSize_ = 0;
  if (ended_) return;
  if (request_.read == nullptr) {
    ended_ = true;
    return;
  }
  // A callback that claims more than the buffer holds is believed only as far as the buffer.
  const uint32_t got = request_.read(request_.buffer, request_.capacity, request_.userValue);
  pieceSize_ = std::min(got, request_.capacity);
  pulled_ += pieceSize_;
  // The total counts, not the piece: the piece that crosses the bound is dropped whole and the
  // data ends there.
  if (std::string problem = BytesProblem(bounds_, pulled_); !problem.empty()) {
    SetDecodeRefusal(std::move(problem));
    pieceSize_ = 0;
  }
  // The end is final: once set, the callback is not asked again.
  if (pieceSize_ == 0) ended_ = true;
  if (request_.progress != nullptr) request_.progress(request_.userValue);
}

ByteSource::Span ByteSource::Signature() {
  // Pieces may be shorter than the signature: after one of 3 bytes, 5 come from the next, whose
  // reading then goes on at byte 5.
  while (signatureSize_ < signature_.size()) {
    if (piecePosition_ == pieceSize_) {
      Pull();
      if (pieceSize_ == 0) break;
    }
    const size_t take =
        std::min(signature_.size() - signatureSize_, pieceSize_ - piecePosition_);
    std::memcpy(signature_.data() + signatureSize_, request_.buffer + piecePosition_, take);
    signatureSize_ += take;
    piecePosition_ += take;
  }
  return Span{signature_.data(), signatureSize_};
}

ByteSource::Span ByteSource::Available() {
  if (signaturePosition_ < signatureSize_) {
    return Span{signature_.data() + signaturePosition_, signatureSize_ - signaturePosition_};
  }
  if (piecePosition_ == pieceSize_) Pull();
  return Span{request_.buffer + piecePosition_, pieceSize_ - piecePosition_};
}

void ByteSource::Consume(size_t count) {
  if (signaturePosition_ < signatureSize_) {
    // A count is cut to the current span, so it never runs on from the signature into the piece.
    signaturePosition_ += std::min(count, signatureSize_ - signaturePosition_);
  } else {
    piecePosition_ += std::min(count, pieceSize_ - piecePosition_);
  }
}

size_t ByteSource::Read(uint8_t* destination, size_t count) {
  size_t done = 0;
  while (done < count) {
    // A span may end early, at the signature or a piece, so only an empty one means the end.
    const Span span = Available();
    if (span.size == 0) break;
    const size_t take = std::min(span.size, count - done);
    std::memcpy(destination + done, span.data, take);
    Consume(take);
    done += take;
  }
  return done;
}

}  // namespace platform

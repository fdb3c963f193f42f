// SPDX-License-Identifier: MIT
#pragma once
// Picture bytes handed to the game's decoder through its read callback, as the picture loader
// hands them over, keeping what the decoder asked for.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image_decoder.h"

namespace korvane_test {

struct Feed {
  const std::vector<uint8_t>* bytes = nullptr;
  size_t position = 0;
  size_t piece = SIZE_MAX;  // most bytes handed over per call
  uint32_t largestAsked = 0;
  uint32_t calls = 0;
};

inline uint32_t FeedRead(uint8_t* buffer, uint32_t capacity, uintptr_t user) {
  Feed& feed = *reinterpret_cast<Feed*>(user);
  ++feed.calls;
  feed.largestAsked = std::max(feed.largestAsked, capacity);
  const size_t left = feed.bytes->size() - feed.position;
  const size_t count = std::min({left, size_t{capacity}, feed.piece});
  if (count != 0) std::memcpy(buffer, feed.bytes->data() + feed.position, count);
  feed.position += count;
  return static_cast<uint32_t>(count);
}

// A request as the picture loader makes it: its 1024-byte buffer, 24 bits, width x height,
// the bitmap into slot.
inline platform::DecodeRequest LoaderRequest(Feed& feed, uint8_t (&buffer)[1024],
                                             platform::BitmapHandle* slot, uint32_t width,
                                             uint32_t height) {
  platform::DecodeRequest request;
  request.buffer = buffer;
  request.capacity = sizeof buffer;
  request.bitmapSlot = slot;
  request.userValue = reinterpret_cast<uintptr_t>(&feed);
  request.maxWidth = width;
  request.maxHeight = height;
  request.read = FeedRead;
  return request;
}

}  // namespace korvane_test

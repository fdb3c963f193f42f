// SPDX-License-Identifier: MIT
// The WAVE resource compiled into the program: 110 samples of near silence that serve as the
// tunes' rest and fix the format the wave device is opened with.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/program.h"

namespace platform {
namespace {

constexpr uint32_t kEmbeddedClipResource = 101;
constexpr size_t kSamples = 110;

// RIFF header, a 40-byte "fmt " chunk (PCM, mono, 11025 Hz, 16 bits, cbSize 22 and its 22
// bytes), a "fact" chunk, the "data" chunk, then an "INFO" list that readers stop before.
constexpr uint8_t kHead[] = {
    'R', 'I', 'F', 'F', 0x40, 0x01, 0x00, 0x00, 'W', 'A', 'V', 'E',
    'f', 'm', 't', ' ', 40, 0, 0, 0,
    0x01, 0x00,              // PCM
    0x01, 0x00,              // one channel
    0x11, 0x2B, 0x00, 0x00,  // 11025 samples a second
    0x22, 0x56, 0x00, 0x00,  // 22050 bytes a second
    0x02, 0x00,              // block of 2 bytes
    0x10, 0x00,              // 16 bits
    22, 0,                   // cbSize
    16, 0,                   // valid bits
    0x04, 0x00, 0x00, 0x00,  // front centre
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,  // PCM subformat
    0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71,
    'f', 'a', 'c', 't', 4, 0, 0, 0, kSamples, 0, 0, 0,
    'd', 'a', 't', 'a', kSamples * 2, 0, 0, 0,
};
constexpr uint8_t kTail[] = {
    'L', 'I', 'S', 'T', 20, 0, 0, 0, 'I', 'N', 'F', 'O',
    'I', 'S', 'F', 'T', 8, 0, 0, 0, 'K', 'o', 'r', 'v', 'a', 'n', 'e', 0,
};
constexpr size_t kSize = sizeof(kHead) + kSamples * 2 + sizeof(kTail);

constexpr std::array<uint8_t, kSize> BuildClip() {
  std::array<uint8_t, kSize> clip{};
  size_t at = 0;
  for (uint8_t b : kHead) clip[at++] = b;
  // Dither noise of one step either way: inaudible, but not digital zero.
  uint32_t noise = 0x2545F491;
  for (size_t i = 0; i < kSamples; ++i) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    const int16_t sample = static_cast<int16_t>(static_cast<int32_t>(noise % 3) - 1);
    clip[at++] = static_cast<uint8_t>(sample & 0xFF);
    clip[at++] = static_cast<uint8_t>((sample >> 8) & 0xFF);
  }
  for (uint8_t b : kTail) clip[at++] = b;
  return clip;
}

constexpr std::array<uint8_t, kSize> EmbeddedClip = BuildClip();

// The RIFF size field counts everything after its own eight bytes.
static_assert(kSize - 8 == 0x140);
static_assert(sizeof(kHead) == 12 + 48 + 12 + 8);

}  // namespace

Resource FindWaveResource(uint32_t id) {
  if (id != kEmbeddedClipResource) return {};
  return {EmbeddedClip.data(), EmbeddedClip.size()};
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// The C library's rand and srand as the desktop's C library has them (an additive generator
// over 31 words, seeded through a multiplicative one), in place of the browser C library's
// own. The computer's random replies come from rand seeded with the tick count, so a start
// tick gives the same game in the page as on the desktop.
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kDegree = 31;
constexpr int kSeparation = 3;

struct RandState {
  int32_t words[kDegree] = {};
  int front = kSeparation;
  int rear = 0;
};
RandState randState;

uint32_t Next() {
  RandState& s = randState;
  const uint32_t value =
      static_cast<uint32_t>(s.words[s.front]) + static_cast<uint32_t>(s.words[s.rear]);
  s.words[s.front] = static_cast<int32_t>(value);
  s.front = (s.front + 1) % kDegree;
  s.rear = (s.rear + 1) % kDegree;
  return value >> 1;
}

void Seed(unsigned seed) {
  RandState& s = randState;
  if (seed == 0) seed = 1;
  int32_t word = static_cast<int32_t>(seed);
  s.words[0] = word;
  for (int i = 1; i < kDegree; ++i) {
    // 16807 * word % (2^31 - 1), without overflowing 31 bits.
    const int64_t hi = word / 127773;
    const int64_t lo = word % 127773;
    word = static_cast<int32_t>(16807 * lo - 2836 * hi);
    if (word < 0) word += 2147483647;
    s.words[i] = word;
  }
  s.front = kSeparation;
  s.rear = 0;
  for (int i = 0; i < kDegree * 10; ++i) Next();
}

// Seeded as the C library is before the first srand.
const bool seeded = (Seed(1), true);

}  // namespace

extern "C" {

void srand(unsigned seed) { Seed(seed); }
int rand() { return static_cast<int>(Next()); }

}  // extern "C"

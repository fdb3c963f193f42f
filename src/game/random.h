// SPDX-License-Identifier: MIT
#pragma once
// The game's own random generator, the one the computer's random cells are drawn from. It is
// the additive generator that glibc's rand and srand have (31 words, separation 3, seeded through
// the multiplicative one), kept here so that a start tick gives the same computer replies on
// every backend and with every C library, and so that recorded games keep replaying.
#include <array>
#include <cstdint>

namespace game {

struct RandomState {
  std::array<int32_t, 31> words{};
  int front = 3;  // the word the next draw adds into
  int rear = 0;   // the word added to it
};

// The next value, 0 to 2^31 - 1, as glibc's rand gives it.
constexpr uint32_t NextRandom(RandomState& s) {
  const uint32_t value =
      static_cast<uint32_t>(s.words[s.front]) + static_cast<uint32_t>(s.words[s.rear]);
  s.words[s.front] = static_cast<int32_t>(value);
  s.front = (s.front + 1) % 31;
  s.rear = (s.rear + 1) % 31;
  return value >> 1;
}

// The state after srand(seed); 0 seeds as 1 does.
constexpr RandomState SeededRandomState(uint32_t seed) {
  RandomState s;
  int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
  s.words[0] = word;
  for (int i = 1; i < 31; ++i) {
    // 16807 * word % (2^31 - 1), without overflowing 31 bits.
    const int64_t hi = word / 127773;
    const int64_t lo = word % 127773;
    word = static_cast<int32_t>(16807 * lo - 2836 * hi);
    if (word < 0) word += 2147483647;
    s.words[i] = word;
  }
  for (int i = 0; i < 310; ++i) NextRandom(s);
  return s;
}

// The game's one generator, seeded with 1 until the start-up seeds it with the tick count.
extern RandomState randomState;

inline void SeedRandom(uint32_t seed) { randomState = SeededRandomState(seed); }
inline uint32_t Random() { return NextRandom(randomState); }

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// A small fixed-seed generator (SplitMix64), so scattered clouds and crowd noise come out the
// same on every build.
#include <cstdint>

namespace art {

class Prng {
 public:
  explicit Prng(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double low, double high) { return low + (high - low) * Unit(); }
  // Uniform in [-1, 1).
  double Signed() { return 2 * Unit() - 1; }

 private:
  uint64_t state_;
};

}  // namespace art

// SPDX-License-Identifier: MIT
#pragma once
// Little-endian fields, as the game's files store them: appended, overwritten in place and
// read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane_test {

using Bytes = std::vector<uint8_t>;

// Bytes are appended by growing the vector first: g++ 12 at -O3 takes push_back and insert
// into an empty vector for writes past its end.
inline void PutBytes(Bytes& out, const uint8_t* bytes, size_t count) {
  const size_t at = out.size();
  out.resize(at + count);
  std::copy(bytes, bytes + count, out.begin() + static_cast<std::ptrdiff_t>(at));
}

inline void PutU16(Bytes& out, uint32_t v) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  PutBytes(out, bytes, 2);
}

inline void PutU32(Bytes& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// A four-character chunk or tag.
inline void PutId(Bytes& out, const char* id) {
  PutBytes(out, reinterpret_cast<const uint8_t*>(id), 4);
}

inline void PutU32At(Bytes& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t U32At(const Bytes& bytes, size_t at) {
  return uint32_t{bytes.at(at)} | uint32_t{bytes.at(at + 1)} << 8 |
         uint32_t{bytes.at(at + 2)} << 16 | uint32_t{bytes.at(at + 3)} << 24;
}

}  // namespace korvane_test

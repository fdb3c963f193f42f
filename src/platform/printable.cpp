// SPDX-License-Identifier: MIT
#include "platform/printable.h"

#include <cstdio>

namespace platform {

namespace {

// Bytes from 0x80 up are not control bytes here, so UTF-8 names print unchanged.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

// The limit counts bytes before escaping, so the result can be longer: two newlines at limit 2
// give eight characters.
std::string Printable(std::string_view text, size_t limit) {
  const bool cut = text.size() > limit;
  if (cut) text = text.substr(0, limit);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Doubled so that a real newline, printed \x0A, differs from a name spelling out those four
    // characters.
    if (byte == '\\') {
      out += "\\\\";
    } else if (IsControl(byte)) {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  if (cut) out += "...";
  return out;
}

bool HasControlByte(std::string_view text) {
  for (char c : text) {
    if (IsControl(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

}  // namespace platform

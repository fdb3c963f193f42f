// SPDX-License-Identifier: MIT
#include "platform/printable.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace platform {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The length of the valid UTF-8 character at the start of text that is not a C1 control, or 0
// when it must be escaped: a bad lead or continuation byte, a cut sequence, an overlong form, a
// surrogate, a code point past U+10FFFF, or U+0080 to U+009F.
size_t PrintableCharacterLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return IsControl(lead) || lead == '\\' ? 0 : 1;
  size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code <= 0x9F) return 0;  // a C1 control
  return length;
}

}  // namespace

std::string Printable(std::string_view text, size_t limit) {
  std::string out;
  out.reserve(text.size());
  size_t characters = 0;
  while (!text.empty()) {
    if (characters == limit) {
      out += "...";
      break;
    }
    ++characters;
    const size_t length = PrintableCharacterLength(text);
    if (length > 0) {
      out += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    text.remove_prefix(1);
    if (byte == '\\') {
      out += "\\\\";
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

std::string PrintablePath(std::string_view path) {
  constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
  if (kSeparator == '/') return Printable(path);
  std::string out;
  for (;;) {
    const size_t end = path.find_first_of("/\\");
    out += Printable(path.substr(0, end));
    if (end == std::string_view::npos) return out;
    out += kSeparator;
    path.remove_prefix(end + 1);
  }
}

bool HasControlByte(std::string_view text) {
  for (char c : text) {
    if (IsControl(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

}  // namespace platform

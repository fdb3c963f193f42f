// SPDX-License-Identifier: MIT
#include "platform/printable.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace platform {

namespace {

// Bytes from 0x80 up are not control bytes here, so UTF-8 names print unchanged.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsInvisible(uint32_t code) {
  return (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF;
}

struct Character {
  size_t length = 0;  // 0: the first byte is escaped on its own
  uint32_t code = 0;
};

// The valid UTF-8 character at the start of text, or length 0 for a bad lead or continuation
// byte, a cut sequence, an overlong form, a surrogate or a code point past U+10FFFF.
Character DecodeCharacter(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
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
    return {};
  }
  if (text.size() < length) return {};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = code << 6 | (byte(i) & 0x3F);
  }
  static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return {};
  }
  return {length, code};
}

// The character at the start of text as it may be printed, or length 0 when its first byte
// must be escaped: not UTF-8, a control (C0, DEL or C1) or the backslash.
Character FirstCharacter(std::string_view text) {
  const Character character = DecodeCharacter(text);
  if (character.code < 0x80 && (IsControl(static_cast<unsigned char>(character.code)) ||
                                character.code == '\\')) {
    return {};
  }
  if (character.code >= 0x80 && character.code <= 0x9F) return {};  // a C1 control
  return character;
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
    const Character character = FirstCharacter(text);
    if (character.length > 0 && IsInvisible(character.code)) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(character.code));
      out += escaped;
      text.remove_prefix(character.length);
      continue;
    }
    if (character.length > 0) {
      out += text.substr(0, character.length);
      text.remove_prefix(character.length);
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

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t length = DecodeCharacter(text).length;
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

bool HasControlByte(std::string_view text) {
  for (char c : text) {
    if (IsControl(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

}  // namespace platform

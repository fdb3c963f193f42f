// SPDX-License-Identifier: MIT
#include "platform/settings_text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/settings_store.h"

namespace platform {
namespace {

constexpr char kDwordPrefix[] = "dword:";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool IsPlainName(const std::string& name) {
  // "." and ".." would name the key's folder or its parent. A zero byte would end the path early
  // at c_str(), so that "a", zero, "b" would open "a".
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// People edit these files by hand: besides the line we write, one without its final newline,
// one ending in CRLF and upper-case digits are read too. Nothing else is.
bool ParseDwordLine(const char* text, size_t length, uint32_t* value) {
  constexpr size_t kDigitsEnd = kDwordLineLength - 1;
  // What follows the 14 characters of prefix and digits. The min keeps the view inside text when
  // it is shorter: length 9 gives an empty ending, and the length test below then refuses it.
  const std::string_view ending(text + std::min(length, kDigitsEnd),
                                length - std::min(length, kDigitsEnd));
  if (length < kDigitsEnd || (ending != "" && ending != "\n" && ending != "\r\n")) return false;
  for (size_t i = 0; i < 6; ++i) {
    if (text[i] != kDwordPrefix[i]) return false;
  }
  uint32_t parsed = 0;
  for (size_t i = 6; i < 14; ++i) {
    int digit = HexDigit(text[i]);
    if (digit < 0) return false;
    // Each digit adds four bits, so eight fill the 32 exactly: "0000001f" goes from 1 to 1 * 16 +
    // 15 = 31. *value is set only after the last digit, so refused text leaves it alone.
    parsed = parsed << 4 | static_cast<uint32_t>(digit);
  }
  *value = parsed;
  return true;
}

std::string DwordLine(uint32_t value) {
  char line[kDwordLineLength + 1];
  std::snprintf(line, sizeof line, "dword:%08x\n", value);
  return line;
}

uint32_t DwordFromBytes(const void* data) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // Widened before the shift, as a byte promoted to int could reach the sign bit at 24. Bytes 2,
  // 1, 0, 0 give 258 on any host.
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

uint32_t HandOutDword(uint32_t value, uint32_t* type, void* data, uint32_t* size) {
  if (type != nullptr) *type = kRegDword;
  if (data == nullptr) {
    if (size != nullptr) *size = 4;
    return kSettingsOk;
  }
  // size must not be null here, which QueryValue sees to. The buffer stays untouched, while type
  // is already set and size tells the room needed.
  if (*size < 4) {
    *size = 4;
    return kSettingsMoreData;
  }
  uint8_t* out = static_cast<uint8_t*>(data);
  // The reverse of DwordFromBytes, lowest byte first: 258 goes out as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
  *size = 4;
  return kSettingsOk;
}

std::string ValueLocation(std::span<const char* const> keyPath, const std::string& name) {
  // Joined as the system joins its paths (the registry's keys with backslashes).
  const std::string separator(1, static_cast<char>(std::filesystem::path::preferred_separator));
  std::string location = SettingsRoot();
  for (const char* part : keyPath) location = location + separator + part;
  return location + separator + name;
}

}  // namespace platform

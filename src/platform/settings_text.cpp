// SPDX-License-Identifier: MIT
#include "platform/settings_text.h"

#include <cstdio>

namespace platform {
namespace {

constexpr char kDwordPrefix[] = "dword:";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool ParseDwordLine(const char* text, size_t length, uint32_t* value) {
  if (length != kDwordLineLength || text[kDwordLineLength - 1] != '\n') return false;
  for (size_t i = 0; i < 6; ++i) {
    if (text[i] != kDwordPrefix[i]) return false;
  }
  uint32_t parsed = 0;
  for (size_t i = 6; i < 14; ++i) {
    int digit = HexDigit(text[i]);
    if (digit < 0) return false;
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

}  // namespace platform

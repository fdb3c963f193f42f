// SPDX-License-Identifier: MIT
#pragma once
// The text of a stored value, "dword:" and eight hex digits on one line, and the names keys and
// values may have, the same whichever medium keeps them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr size_t kDwordLineLength = 6 + 8 + 1;  // "dword:" + 8 hex digits + newline

// Names become file names, so they must stay inside their key's folder.
bool IsPlainName(const std::string& name);
[[nodiscard]] bool ParseDwordLine(const char* text, size_t length, uint32_t* value);
std::string DwordLine(uint32_t value);
// The four little-endian bytes of a stored value, as the caller hands them over.
uint32_t DwordFromBytes(const void* data);
// A query's answer: the type, the size, and the bytes when data has room for them (data nullptr
// asks only for the size); kSettingsOk, or kSettingsMoreData when 4 bytes do not fit.
[[nodiscard]] uint32_t HandOutDword(uint32_t value, uint32_t* type, void* data, uint32_t* size);

}  // namespace platform

// SPDX-License-Identifier: MIT
#pragma once
// Writes 8-bit RGB rows, top row first, as a PNG file; false when the file cannot be written.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

bool WriteRgbPng(const std::string& path, uint32_t width, uint32_t height,
                 const std::vector<uint8_t>& rgb);

}  // namespace platform

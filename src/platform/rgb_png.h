// SPDX-License-Identifier: MIT
#pragma once
// 8-bit RGB rows, top row first, encoded as a PNG in memory; false when it cannot be made.
#include <cstdint>
#include <vector>

namespace platform {

[[nodiscard]] bool EncodeRgbPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb,
                                std::vector<uint8_t>* png);

}  // namespace platform

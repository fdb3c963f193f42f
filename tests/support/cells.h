// SPDX-License-Identifier: MIT
#pragma once
// Where a tap lands on each of the board's nine cells (0 to 8, row by row): its centre.
#include <cstdint>

namespace korvane_test {

constexpr uint16_t CellX(int cell) { return static_cast<uint16_t>(40 + 80 * (cell % 3)); }
constexpr uint16_t CellY(int cell) { return static_cast<uint16_t>(80 + 80 * (cell / 3)); }

}  // namespace korvane_test

// SPDX-License-Identifier: MIT
#pragma once
// Names and words from outside (entry names, paths, script words) as the programs print them:
// control bytes (below 0x20, and 0x7F) and the backslash escaped as \xHH and \\, so that a name
// can neither rewrite the terminal nor break a line-per-entry listing.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Cut after limit bytes of the text, with "..." to show that more followed.
std::string Printable(std::string_view text, size_t limit = std::string_view::npos);

bool HasControlByte(std::string_view text);

}  // namespace platform

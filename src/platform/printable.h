// SPDX-License-Identifier: MIT
#pragma once
// Names and words from outside (entry names, paths, script words, arguments) as the programs
// print them, so that a name can neither rewrite the terminal nor break a line-per-entry
// listing: the C0 controls (below 0x20), DEL, the C1 controls (U+0080 to U+009F, which some
// terminals obey) and every byte that is not part of valid UTF-8 are shown as \xHH, one per
// byte, and the backslash as \\. Other UTF-8 text is kept as it is.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest a word echoed back in a message is shown (an argument, a script word).
constexpr size_t kLongestEcho = 40;

// Cut after limit characters of the text (a character: one UTF-8 character, or one byte that
// is escaped), with "..." to show that more followed.
std::string Printable(std::string_view text, size_t limit = std::string_view::npos);

// A path as the system spells it: on Windows every separator is a backslash, shown as it is
// rather than escaped; each name between them is Printable. On POSIX the same as Printable.
std::string PrintablePath(std::string_view path);

// An echoed word: Printable, cut at kLongestEcho characters.
inline std::string Echoed(std::string_view word) { return Printable(word, kLongestEcho); }

bool HasControlByte(std::string_view text);

}  // namespace platform

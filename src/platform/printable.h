// SPDX-License-Identifier: MIT
#pragma once
// Names and words from outside (entry names, paths, script words, arguments) as the programs
// print them, so that a name can neither rewrite the terminal nor break a line-per-entry
// listing: the C0 controls (below 0x20), DEL, the C1 controls (U+0080 to U+009F, which some
// terminals obey) and every byte that is not part of valid UTF-8 are shown as \xHH, one per
// byte, and the backslash as \\. The invisible characters that can hide or reorder what
// follows them (the zero-width ones and the marks U+200B to U+200F, the bidirectional
// embeddings and isolates U+202A to U+202E and U+2066 to U+2069, the byte-order mark U+FEFF)
// are shown as \uHHHH. Other UTF-8 text is kept as it is. Every text is cut, so that no word
// from outside can flood a message.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest a word echoed back in a message is shown (an argument, a script word).
constexpr size_t kLongestEcho = 40;
// The longest any other outside text is shown (a path, an entry name): longer than any name a
// package or a folder holds, far shorter than a hostile argument can be.
constexpr size_t kLongestShown = 300;

// Cut after limit characters of the text (a character: one UTF-8 character, or one byte that
// is escaped), with "..." to show that more followed.
std::string Printable(std::string_view text, size_t limit = kLongestShown);

// A path as the system spells it: on Windows every separator is a backslash, shown as it is
// rather than escaped; each name between them is Printable. On POSIX the same as Printable.
std::string PrintablePath(std::string_view path);

// An echoed word: Printable, cut at kLongestEcho characters.
inline std::string Echoed(std::string_view word) { return Printable(word, kLongestEcho); }

bool HasControlByte(std::string_view text);
// Whether text is UTF-8 throughout (no surrogates, nothing past U+10FFFF, no overlong form):
// what a name must be to mean the same on every system.
bool IsValidUtf8(std::string_view text);

}  // namespace platform

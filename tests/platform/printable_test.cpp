// SPDX-License-Identifier: MIT
// Names and texts from outside, as every message shows them: controls, invalid UTF-8 and
// backslashes escaped, long text cut.
#include "platform/printable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(Printable, ControlsInvalidUtf8AndBackslashesAreEscapedAndLongTextCut) {
  const struct {
    std::string text;
    size_t limit;
    std::string shown;
  } cases[] = {
      {"Sky.jpg", std::string::npos, "Sky.jpg"},
      {"\x1b[2J", std::string::npos, "\\x1B[2J"},
      {"a\nb\tc\rd", std::string::npos, "a\\x0Ab\\x09c\\x0Dd"},
      {std::string("nul\0here", 8), std::string::npos, "nul\\x00here"},
      {"del\x7f", std::string::npos, "del\\x7F"},
      {"back\\slash", std::string::npos, "back\\\\slash"},
      {"\xC3\xA9t\xC3\xA9", std::string::npos, "\xC3\xA9t\xC3\xA9"},  // UTF-8 as it is
      {"\xC2\x9B"
       "31m",
       std::string::npos, "\\xC2\\x9B31m"},  // CSI as a C1 control
      {"\xC2\x80\xC2\x9F\xC2\xA0", std::string::npos, "\\xC2\\x80\\xC2\\x9F\xC2\xA0"},
      {"\x9B"
       "2J",
       std::string::npos, "\\x9B2J"},  // a lone C1 byte: not UTF-8
      {"\xFF\xFE"
       "ab",
       std::string::npos, "\\xFF\\xFEab"},
      {"\xC3", std::string::npos, "\\xC3"},  // cut short
      {"\xE2\x82x", std::string::npos, "\\xE2\\x82x"},
      {"\xC0\xAF", std::string::npos, "\\xC0\\xAF"},                    // an overlong '/'
      {"\xED\xA0\x80", std::string::npos, "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", std::string::npos, "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", std::string::npos, "\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"abcdef", 3, "abc..."},
      {"abc", 3, "abc"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, "\xC3\xA9\xC3\xA9\xC3\xA9..."},  // characters
      {"\x01\x02\x03\x04", 2, "\\x01\\x02..."},
      {std::string(3 << 20, 'A'), platform::kLongestEcho, std::string(40, 'A') + "..."},
      // Characters that hide or reorder the text after them, one row each of their ranges'
      // ends: a name holding U+202E cannot print reversed.
      {"a\u200Bb\u200Fc", std::string::npos, "a\\u200Bb\\u200Fc"},
      {"evil\u202Egnp.exe", std::string::npos, "evil\\u202Egnp.exe"},
      {"\u202A\u2066x\u2069", std::string::npos, "\\u202A\\u2066x\\u2069"},
      {"\xEF\xBB\xBFwait", std::string::npos, "\\uFEFFwait"},
      {"\u200A\u2010\u2065\u206A", std::string::npos, "\u200A\u2010\u2065\u206A"},  // neighbours
      {"\u202E\u202E\u202E", 2, "\\u202E\\u202E..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Printable(c.text, c.limit), c.shown) << platform::Printable(c.text, 60);
  }
  // Without a limit of its own, text is cut at the longest shown, past any name a folder holds.
  EXPECT_EQ(platform::Printable(std::string(300 << 10, 'A')),
            std::string(platform::kLongestShown, 'A') + "...");
  EXPECT_EQ(platform::Printable(std::string(259, 'n')), std::string(259, 'n'));
}

// A path is shown as the system spells it: on Windows with its backslashes as they are (never
// doubled) and a forward slash turned into one; elsewhere as Printable shows any text.
TEST(Printable, APathKeepsTheSystemsSeparators) {
  const bool windows = std::filesystem::path::preferred_separator == '\\';
  struct Case {
    const char* path;
    const char* posix;
    const char* windows;
  } cases[] = {
      {"/tmp/korvane/Data.pkg", "/tmp/korvane/Data.pkg", "\\tmp\\korvane\\Data.pkg"},
      {"Z:\\tmp\\Data.pkg", "Z:\\\\tmp\\\\Data.pkg", "Z:\\tmp\\Data.pkg"},
      {"C:/users/Jos\xC3\xA9/Data.pkg", "C:/users/Jos\xC3\xA9/Data.pkg",
       "C:\\users\\Jos\xC3\xA9\\Data.pkg"},
      {"a/b\x01"
       "c",
       "a/b\\x01c", "a\\b\\x01c"},  // a control byte is escaped all the same
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PrintablePath(c.path), windows ? c.windows : c.posix) << c.path;
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
#include "support/text_files.h"

#include <fstream>
#include <iterator>

namespace korvane_test {

// Reads and writes whole files in binary mode, so that bytes pass unchanged; a file that does not
// open reads as empty text.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace korvane_test

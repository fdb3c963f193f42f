// SPDX-License-Identifier: MIT
#pragma once
// Whole files as text, for tests that set up and inspect what the programs read and write.
#include <filesystem>
#include <string>

namespace korvane_test {

// The file's bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
// Replaces the file with the bytes.
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace korvane_test

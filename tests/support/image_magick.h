// SPDX-License-Identifier: MIT
#pragma once
// ImageMagick's convert, for pictures in forms our own code does not write. It is a program of
// the build machine, so only the native tests use it.
#include <string>
#include <vector>

namespace korvane_test {

// Convert run with these arguments; false when it fails or is missing.
bool HaveConvert();
bool Convert(const std::vector<std::string>& args);

}  // namespace korvane_test

// SPDX-License-Identifier: MIT
#pragma once
// `korvane-pkg check FILE`: whether a package holds every entry the game asks for, at the sizes
// and formats it needs, saying exactly what is wrong when not.
#include <ostream>
#include <string>

#include <cstdint>
#include <vector>

// 0 after one line on out when the package serves the game; otherwise non-zero, after one line
// on err for each fault, each beginning "korvane-pkg: PATH: ".
int CheckPackageFile(const std::string& path, std::ostream& out, std::ostream& err);

// What keeps a picture's bytes from decoding, as check reports it, the picture taken for one
// of the game's largest (240 x 320); empty when they decode.
std::string PictureProblem(const std::vector<uint8_t>& bytes);

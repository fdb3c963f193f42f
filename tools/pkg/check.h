// SPDX-License-Identifier: MIT
#pragma once
// `korvane-pkg check FILE`: whether a package holds every entry the game asks for, at the sizes
// and formats it needs, saying exactly what is wrong when not.
#include <ostream>
#include <string>

// 0 when the package serves the game; otherwise non-zero, after writing each fault to out.
int CheckPackageFile(const std::string& path, std::ostream& out);

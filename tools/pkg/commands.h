// SPDX-License-Identifier: MIT
#pragma once
// The commands of korvane-pkg. Each returns the exit status and writes faults as one line to err.
#include <ostream>
#include <string>

int PackFolder(const std::string& folder, const std::string& output, std::ostream& err);
int ListPackage(const std::string& file, std::ostream& out, std::ostream& err);
int ExtractPackage(const std::string& file, const std::string& folder, std::ostream& err);

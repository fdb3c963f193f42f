// SPDX-License-Identifier: MIT
#include "package/package.h"
#include "pkg/commands.h"

int ListPackage(const std::string& file, std::ostream& out, std::ostream& err) {
  Package package;
  if (std::string fault = OpenPackageWithReason(&package, file); !fault.empty()) {
    err << "korvane-pkg: " << file << ": " << fault << "\n";
    return 1;
  }
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    out << package.entryNames[i] << "\t" << package.entryLength[i] << "\n";
  }
  ClosePackage(&package);
  return 0;
}

// SPDX-License-Identifier: MIT
#include "package/package.h"
#include "pkg/commands.h"
#include "platform/printable.h"

int ListPackage(const std::string& file, std::ostream& out, std::ostream& err) {
  Package package;
  if (std::string fault = OpenPackageWithReason(&package, file); !fault.empty()) {
    err << "korvane-pkg: " << platform::PrintablePath(file) << ": " << fault << "\n";
    return 1;
  }
  // Escaped, so that a name can neither rewrite the terminal nor break the NAME<TAB>SIZE lines.
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    out << platform::Printable(
               std::string_view(package.entryNames[i].get(), package.entryNameLength[i]))
        << "\t" << package.entryLength[i] << "\n";
  }
  ClosePackage(&package);
  return 0;
}

// SPDX-License-Identifier: MIT
// korvane-pkg: packs a folder into the game's data package, lists, extracts and checks one.
#include <iostream>
#include <string>
#include <vector>

#include "pkg/check.h"
#include "pkg/commands.h"

namespace {

constexpr const char* kUsage =
    "usage: korvane-pkg pack DIR -o FILE | list FILE | extract FILE DIR | check FILE";

int UsageError(const std::string& problem) {
  std::cerr << "korvane-pkg: " << problem << "; " << kUsage << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("no command");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage << "\n";
    return 2;
  }

  if (command == "pack") {
    if (args.size() != 4) return UsageError("pack takes DIR -o FILE");
    if (args[2] == "-o") return PackFolder(args[1], args[3], std::cerr);
    if (args[1] == "-o") return PackFolder(args[3], args[2], std::cerr);
    return UsageError("pack takes DIR -o FILE");
  }
  if (command == "list") {
    if (args.size() != 2) return UsageError("list takes FILE");
    return ListPackage(args[1], std::cout, std::cerr);
  }
  if (command == "extract") {
    if (args.size() != 3) return UsageError("extract takes FILE DIR");
    return ExtractPackage(args[1], args[2], std::cerr);
  }
  if (command == "check") {
    if (args.size() != 2) return UsageError("check takes FILE");
    return CheckPackageFile(args[1], std::cout);
  }
  return UsageError("unknown command \"" + command + "\"");
}

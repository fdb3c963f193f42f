// SPDX-License-Identifier: MIT
// korvane-pkg: packs a folder into the game's data package, lists, extracts and checks one.
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pkg/check.h"
#include "pkg/commands.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/stop_signals.h"

namespace {

// The first argument picks the command and the rest are checked by count before anything is
// opened. Results gather in a string stream that main prints last, while faults go straight to
// std::cerr and so come out before them. The exit status is the command's own unless printing the
// results fails.
constexpr const char* kUsage =
    "usage: korvane-pkg pack DIR -o FILE | list FILE | extract FILE DIR | check FILE";
constexpr const char* kVersion = "korvane-pkg 1.0.0";

// Returns 2, which tells a mistyped command line apart from a command that ran and failed with 1.
int UsageError(const std::string& problem) {
  std::cerr << "korvane-pkg: " << problem << "; " << kUsage << "\n";
  return 2;
}

int Run(const std::vector<std::string>& args, std::ostream& out) {
  if (args.empty()) return UsageError("no command");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage << "\n\nReport a fault to <korvane@orrinworks.invalid> with what korvane-pkg -V\n"
        << "prints, the command and what it printed.\n";
    return 0;
  }
  if (command == "--version" || command == "-V") {
    out << kVersion << "\n";
    return 0;
  }
  if (command == "pack") {
    // The count includes the command word itself: "pack DIR -o FILE" is 4.
    if (args.size() != 4) return UsageError("pack takes DIR -o FILE");
    if (args[2] == "-o") return PackFolder(args[1], args[3], std::cerr);
    // Also takes "pack -o FILE DIR", where the folder is args[3] and the output args[2].
    if (args[1] == "-o") return PackFolder(args[3], args[2], std::cerr);
    return UsageError("pack takes DIR -o FILE");
  }
  if (command == "list") {
    if (args.size() != 2) return UsageError("list takes FILE");
    return ListPackage(args[1], out, std::cerr);
  }
  if (command == "extract") {
    if (args.size() != 3) return UsageError("extract takes FILE DIR");
    return ExtractPackage(args[1], args[2], std::cerr);
  }
  if (command == "check") {
    if (args.size() != 2) return UsageError("check takes FILE");
    return CheckPackageFile(args[1], out, std::cerr);
  }
  return UsageError("unknown command \"" + platform::Printable(command, 40) + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  platform::HandleStopSignals();  // a package cut short leaves no hidden temporary file
  // Gathered and written at the end, so that a write error on standard output is seen.
  std::ostringstream out;
  const int status = Run(std::vector<std::string>(argv + 1, argv + argc), out);
  std::string fault = platform::WriteStandardOutput(out.str());
  // Closed only after a good write, so the first fault is the one reported.
  if (fault.empty()) fault = platform::CloseStandardOutput();
  if (!fault.empty()) {
    std::cerr << "korvane-pkg: " << fault << "\n";
    // Lost output turns a success into 1, but a status that already tells of a failure is kept.
    return status == 0 ? 1 : status;
  }
  return status;
}

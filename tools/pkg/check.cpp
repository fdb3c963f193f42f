#include "pkg/check.h"

int CheckPackageFile(const std::string&, std::ostream& out) {
  out << "check: not available yet\n";
  return 1;
}

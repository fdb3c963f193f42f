#include <cstdio>

int main() {
  std::fprintf(stderr, "korvane-pkg: not built yet.\n");
  return 1;
}

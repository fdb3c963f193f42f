#include <cstdio>

int main() {
  std::fprintf(stderr, "korvane: the game is not built yet.\n");
  return 1;
}

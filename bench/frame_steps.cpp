// SPDX-License-Identifier: MIT
// Runs N frame steps on a screen and nothing else worth counting, so that callgrind can count
// the instructions of one step:
//   valgrind --tool=callgrind --toggle-collect=MeasuredFrameSteps frame_steps selection 200
// counts only what runs inside MeasuredFrameSteps (the steps, their frame timer ticks and
// audio). With --check it only tells whether the game reached each screen and stayed there.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/match_state.h"
#include "support/game_session.h"

extern "C" __attribute__((noinline)) void MeasuredFrameSteps(bench::GameSession* session,
                                                              int count) {
  session->Step(count);
}

namespace {

bool OnScreen(bench::Screen screen) {
  const game::GameState state = game::matchState.gameState;
  return screen == bench::Screen::kSelection ? state == game::kSelectionScreen
                                             : state == game::kPlaying;
}

int Usage() {
  std::fprintf(stderr, "usage: frame_steps [--check] selection|game N [selection|game N]...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int at = 1;
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
  if (check) ++at;
  if (at >= argc || (argc - at) % 2 != 0) return Usage();
  bench::GameSession session;
  if (!session.Running()) {
    std::fprintf(stderr, "frame_steps: the game did not start with %s\n",
                 bench::DataPackagePath().c_str());
    return 1;
  }
  for (; at < argc; at += 2) {
    const std::string name = argv[at];
    const int count = std::atoi(argv[at + 1]);
    if ((name != "selection" && name != "game") || count <= 0) return Usage();
    const bench::Screen screen =
        name == "selection" ? bench::Screen::kSelection : bench::Screen::kGameMidRound;
    if (!session.Show(screen)) {
      std::fprintf(stderr, "frame_steps: the game did not reach the %s screen\n", name.c_str());
      return 1;
    }
    MeasuredFrameSteps(&session, count);
    if (!OnScreen(screen)) {
      std::fprintf(stderr, "frame_steps: the game left the %s screen\n", name.c_str());
      return 1;
    }
    if (!check) std::printf("%s: %d frame steps\n", name.c_str(), count);
  }
  return 0;
}

// SPDX-License-Identifier: MIT
// What one frame step costs on a busy selection screen and on a game screen in mid-round, and
// how its present of the changed pixels compares with sending the whole frame (the naive way)
// and with copying the changed pixels from a list made in advance (the least any present can
// do). The game runs in this process on the headless backend with the real Data.pkg.
//
// Times are the thread's CPU time of the part measured, so that other work on the machine does
// not count; the step variants leave out only the making of the list.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "render/back_buffer.h"
#include "support/game_session.h"

namespace {

using bench::GameSession;
using bench::Screen;

enum class Present { kChanges, kWhole, kList };

const char* ScreenName(Screen s) { return s == Screen::kSelection ? "selection" : "game"; }
const char* PresentName(Present p) {
  return p == Present::kChanges ? "PresentChanges"
         : p == Present::kWhole   ? "PresentFrame"
                                  : "ChangedList";
}

std::unique_ptr<GameSession> session;

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The frame's marked pixels, in the order the present walks them; the marks stay.
void ListChanged(std::vector<uint32_t>* list) {
  list->clear();
  for (uint32_t i = 0; i < render::kFramePixels; ++i) {
    if (render::DirtyMap[i] != 0) list->push_back(i);
  }
}

// The limit: each changed pixel written once, no map read, the display's own layout known to be
// the frame's (x pitch 2, y pitch 480).
void PresentList(const std::vector<uint32_t>& list) {
  platform::Display& display = platform::GetDisplay();
  uint16_t* memory = display.BeginDraw();
  if (memory == nullptr) return;
  for (uint32_t i : list) memory[i] = render::BackBuffer[i];
  display.EndDraw();
}

void SetDisplayMemory(bool present) { session->Backend().Display().SetHasMemory(present); }

// The frame step as the frame timer runs it, with its own PresentChanges.
void BM_FrameStep(benchmark::State& state, Screen screen) {
  if (!session->Show(screen)) {
    state.SkipWithError("the game did not reach the screen");
    return;
  }
  for (auto _ : state) {
    const double start = ThreadSeconds();
    session->Step();
    state.SetIterationTime(ThreadSeconds() - start);
  }
}

// The same frame step, its own present finding no display memory (so the marks stay), then one
// of the three ways of presenting. Every way is preceded by the making of the list (untimed),
// so that each finds the caches as disturbed as the others.
void BM_FrameStepWith(benchmark::State& state, Screen screen, Present present) {
  if (!session->Show(screen)) {
    state.SkipWithError("the game did not reach the screen");
    return;
  }
  std::vector<uint32_t> list;
  list.reserve(render::kFramePixels);
  size_t changed = 0;
  for (auto _ : state) {
    SetDisplayMemory(false);
    double start = ThreadSeconds();
    session->Step();
    double spent = ThreadSeconds() - start;
    SetDisplayMemory(true);
    ListChanged(&list);
    changed += list.size();
    start = ThreadSeconds();
    switch (present) {
      case Present::kChanges:
        render::PresentChanges();
        break;
      case Present::kWhole:
        benchmark::DoNotOptimize(render::PresentFrame());
        break;
      case Present::kList:
        PresentList(list);
        break;
    }
    spent += ThreadSeconds() - start;
    std::memset(render::DirtyMap, 0, sizeof render::DirtyMap);
    state.SetIterationTime(spent);
  }
  state.counters["changed_pixels"] = double(changed) / double(state.iterations());
}

// The present alone, on the marks one real frame step of the screen left.
void BM_Present(benchmark::State& state, Screen screen, Present present) {
  if (!session->Show(screen)) {
    state.SkipWithError("the game did not reach the screen");
    return;
  }
  SetDisplayMemory(false);
  session->Step();
  SetDisplayMemory(true);
  std::vector<uint8_t> marks(render::DirtyMap, render::DirtyMap + render::kFramePixels);
  std::vector<uint32_t> list;
  ListChanged(&list);
  for (auto _ : state) {
    std::memcpy(render::DirtyMap, marks.data(), marks.size());
    const double start = ThreadSeconds();
    switch (present) {
      case Present::kChanges:
        render::PresentChanges();
        break;
      case Present::kWhole:
        benchmark::DoNotOptimize(render::PresentFrame());
        break;
      case Present::kList:
        PresentList(list);
        break;
    }
    state.SetIterationTime(ThreadSeconds() - start);
  }
  std::memset(render::DirtyMap, 0, sizeof render::DirtyMap);
  state.counters["changed_pixels"] = double(list.size());
}

// Prints the table as usual, then the ratios of each screen's three ways.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // In colour only on a terminal, as the library's own reporter.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark, else its one run.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
        times_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (Screen screen : {Screen::kSelection, Screen::kGameMidRound}) {
      const double step = Time(std::string("FrameStep/") + ScreenName(screen));
      if (step > 0) {
        std::printf("FrameStep/%-12s one frame step as the frame timer runs it: %8.1f us\n",
                    ScreenName(screen), step);
      }
    }
    for (const char* what : {"FrameStepWith", "Present"}) {
      for (Screen screen : {Screen::kSelection, Screen::kGameMidRound}) {
        const std::string stem = std::string(what) + "/" + ScreenName(screen) + "/";
        const double changes = Time(stem + PresentName(Present::kChanges));
        const double whole = Time(stem + PresentName(Present::kWhole));
        const double list = Time(stem + PresentName(Present::kList));
        if (changes <= 0 || whole <= 0 || list <= 0) continue;
        std::printf(
            "%-22s PresentChanges %8.1f us | PresentFrame %8.1f us = %.2fx of it | "
            "changed list %8.1f us, PresentChanges = %.2fx of it\n",
            stem.c_str(), changes, whole, whole / changes, list, changes / list);
      }
    }
  }

 private:
  double Time(const std::string& name) const {
    const auto found = times_.find(name + "/manual_time");
    return found == times_.end() ? 0 : found->second;
  }
  std::map<std::string, double> times_;
  std::map<std::string, bool> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  session = std::make_unique<GameSession>();
  if (!session->Running()) {
    std::fprintf(stderr, "bench_frame_step: the game did not start with %s\n",
                 bench::DataPackagePath().c_str());
    return 1;
  }
  for (Screen screen : {Screen::kSelection, Screen::kGameMidRound}) {
    benchmark::RegisterBenchmark((std::string("FrameStep/") + ScreenName(screen)).c_str(),
                                 BM_FrameStep, screen)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    using Function = void (*)(benchmark::State&, Screen, Present);
    const std::pair<const char*, Function> kinds[] = {{"FrameStepWith", BM_FrameStepWith},
                                                       {"Present", BM_Present}};
    for (const auto& [what, function] : kinds) {
      for (Present present : {Present::kChanges, Present::kWhole, Present::kList}) {
        const std::string name =
            std::string(what) + "/" + ScreenName(screen) + "/" + PresentName(present);
        benchmark::RegisterBenchmark(name.c_str(), function, screen, present)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  session.reset();
  return 0;
}

// SPDX-License-Identifier: MIT
// What loading costs: building every scene picture from the real Data.pkg (decoding, resampling
// and conversion, with and without dithering), and start-up to the first selection frame with
// the fixed waits of the logo fade and the intro tune left out, since on virtual time they pass
// at once.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "audio/static_audio.h"
#include "package/package.h"
#include "package/program_package.h"
#include "platform/display.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/scene_assets.h"
#include "support/game_session.h"

namespace {

using platform::headless::HeadlessBackend;

void BM_LoadSceneAssets(benchmark::State& state) {
  bench::ResetGameRecords();
  HeadlessBackend backend;
  backend.Display().Open();
  render::keptDisplayProperties = backend.Display().Properties();
  render::LowColourDisplay = static_cast<uint8_t>(state.range(0));
  Package package;
  OpenPackageAt(&package, bench::DataPackagePath());
  programPackage = &package;
  int failures = 0;
  for (auto _ : state) {
    failures += screens::LoadSceneAssets(backend.Window().GetDC()) != 0;
    state.PauseTiming();
    screens::ReleaseSceneAssets();  // closes the package too
    OpenPackageAt(&package, bench::DataPackagePath());
    state.ResumeTiming();
  }
  ClosePackage(&package);
  programPackage = nullptr;
  render::LowColourDisplay = 0;
  if (failures != 0) state.SkipWithError("the scene could not be built from Data.pkg");
}
BENCHMARK(BM_LoadSceneAssets)->Arg(0)->Arg(1)->ArgName("dither")->Unit(benchmark::kMillisecond);

// The one-time start-up block (display probe, change map, seed, package, both effects, both
// tunes, the intro tune begun), LoadSceneAssets and the first PresentFrame.
void BM_StartUpBlockToFirstFrame(benchmark::State& state) {
  bench::SettingsFolder settings(1);
  SetPackagePath(bench::DataPackagePath());
  int failures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ResetGameRecords();
    std::optional<HeadlessBackend> backend;
    backend.emplace();
    backend->Display().Open();
    render::keptDisplayProperties = backend->Display().Properties();
    audio::ConstructStaticAudio();
    state.ResumeTiming();

    failures += !app::RunStartUpBlock();
    failures += screens::LoadSceneAssets(backend->Window().GetDC()) != 0;
    failures += render::PresentFrame() != 0;

    state.PauseTiming();
    static_cast<void>(audio::StopAllSound());  // everything goes below, reset or not
    screens::ReleaseSceneAssets();
    audio::DestroyStaticAudio();
    ReleasePackage();
    audio::audioOut = audio::AudioOut{};
    backend.reset();
    state.ResumeTiming();
  }
  SetPackagePath("");
  if (failures != 0) state.SkipWithError("start-up failed with Data.pkg");
}
BENCHMARK(BM_StartUpBlockToFirstFrame)->Unit(benchmark::kMillisecond);

// Everything the program does from its window's creation to the first selection frame on
// screen: the start-up block, the logos decoded and faded in, the intro tune played through on
// virtual time, the scene built and presented.
void BM_WholeStartToFirstSelectionFrame(benchmark::State& state) {
  int failures = 0;
  for (auto _ : state) {
    std::optional<bench::GameSession> session;
    session.emplace();
    failures += !session->Running();
    state.PauseTiming();
    session.reset();  // the close and the teardown
    state.ResumeTiming();
  }
  if (failures != 0) state.SkipWithError("the game did not start with Data.pkg");
}
BENCHMARK(BM_WholeStartToFirstSelectionFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

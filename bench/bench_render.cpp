// SPDX-License-Identifier: MIT
// What a frame costs: converting a full-screen picture, drawing a masked mark, and sending
// the changed pixels to the display.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/headless/headless_display.h"
#include "platform/installed_roles.h"
#include "render/back_buffer.h"
#include "render/decoded_image.h"
#include "render/render_context.h"
#include "render/sprite.h"

namespace {

constexpr int kWidth = render::kFrameWidth;
constexpr int kHeight = render::kFrameHeight;

// A horizontal ramp with noise of 0 to 31 on each byte. i / 3 % width is the column, so the three
// bytes of a pixel share a base, and a sum over 255 wraps (270 is stored as 14). The fixed seed
// gives the same picture on each run.
std::vector<uint8_t> Picture24(int width, int height) {
  std::vector<uint8_t> bytes(size_t(width) * height * 3);
  std::mt19937 random(1);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t((i / 3 % width) + random() % 32);
  return bytes;
}

void BM_DisplayPixels(benchmark::State& state) {
  const bool dither = state.range(0) != 0;
  const std::vector<uint8_t> source = Picture24(kWidth, kHeight);
  for (auto _ : state) {
    // A new image is filled from the source outside the timing, so no iteration finds pixels
    // converted by an earlier one.
    state.PauseTiming();
    render::DecodedImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.is565 = 1;
    image.dither = dither ? 1 : 0;
    image.pixels24 = std::make_unique<uint8_t[]>(source.size());
    std::memcpy(image.pixels24.get(), source.data(), source.size());
    state.ResumeTiming();
    benchmark::DoNotOptimize(image.DisplayPixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DisplayPixels)->Arg(0)->Arg(1)->ArgName("dither")->Unit(benchmark::kMicrosecond);

void BM_MaskedSpriteDraw(benchmark::State& state) {
  const auto fade = static_cast<uint8_t>(state.range(0));
  render::DecodedImage image;
  image.width = image.height = 50;
  image.is565 = 1;
  image.pixels16 = std::make_unique<uint16_t[]>(2500);
  for (int i = 0; i < 2500; ++i) image.pixels16[i] = uint16_t(i * 37);
  render::DecodedImage mask;
  mask.width = mask.height = 50;
  mask.alphaBytes = std::make_unique<uint8_t[]>(2500);
  // A round mark: opaque inside, a soft edge, transparent corners.
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 50; ++x) {
      // The squared distance from (25, 25). Under 400 (radius 20) the mark is opaque; from there
      // to 625 (radius 25) alpha falls from 225 to 1; a corner such as (0, 0) has 1250 and gets 0.
      const int d = (x - 25) * (x - 25) + (y - 25) * (y - 25);
      mask.alphaBytes[y * 50 + x] = d < 400 ? 255 : d < 625 ? uint8_t(625 - d) : 0;
    }
  }
  // The sprite is declared after image and mask, so it is destroyed before them.
  render::SpritePtr sprite =
      render::MakeSprite(&image, &mask, render::BackBuffer, render::DirtyMap, kWidth, kHeight, 0, 0,
                         50, 50, 50, render::kSameAsSource, render::kSameAsSource);
  for (auto _ : state) {
    sprite->Draw(95, 135, fade);  // erases the last drawing first, as every frame does
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2500);
}
BENCHMARK(BM_MaskedSpriteDraw)->Arg(0)->Arg(125)->ArgName("fade");

class DisplayFixture {
 public:
  DisplayFixture() {
    display_.Open();
    render::keptDisplayProperties = display_.Properties();
  }

 private:
  platform::headless::HeadlessDisplay display_;
  // Declared after display_, so the role is installed once the display exists and is removed
  // before the display is destroyed.
  platform::InstalledRole<platform::Display> installed_{display_};
};

void BM_PresentChanges(benchmark::State& state) {
  DisplayFixture fixture;
  const auto marked = static_cast<size_t>(state.range(0));
  std::vector<uint32_t> order(render::kFramePixels);
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // The head of a shuffled list of all pixels gives exactly the wanted number of different pixels,
  // scattered over the frame. The fixed seed keeps them the same between runs.
  std::shuffle(order.begin(), order.end(), std::mt19937(2));
  order.resize(marked);
  for (auto _ : state) {
    state.PauseTiming();
    // Marked again before each present, untimed, so that all iterations start from the same set.
    for (uint32_t i : order) render::DirtyMap[i] = 1;
    state.ResumeTiming();
    render::PresentChanges();
  }
}
// No marks shows the cost of finding nothing to send; 76800 is 240 x 320, the whole frame.
BENCHMARK(BM_PresentChanges)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(76800)
    ->ArgName("marked")
    ->Unit(benchmark::kMicrosecond);

void BM_PresentFrame(benchmark::State& state) {
  DisplayFixture fixture;
  for (auto _ : state) benchmark::DoNotOptimize(render::PresentFrame());
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

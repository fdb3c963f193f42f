// SPDX-License-Identifier: MIT
// The SDL display sends only the rows that changed since the last end-draw, and still shows
// every colour exactly as SDL's own conversion of the 5-6-5 frame gives it. On SDL's dummy
// video driver, whose software renderer keeps its picture between presents.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/sdl_backend.h"

namespace {

namespace p = platform;
using platform::sdl::SdlBackend;

intptr_t Procedure(p::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == p::kMsgClose) return p::GetWindow().DefaultProcedure(message, wParam, lParam);
  if (message == p::kMsgDestroy) p::GetWindow().PostQuit(0);
  return 0;
}

class SdlDisplayRowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    backend = std::make_unique<SdlBackend>(platform::sdl::WindowOptions{});
    ASSERT_TRUE(backend->Ready()) << backend->Error();
    ASSERT_NE(p::GetWindow().Create("Korvane", Procedure), nullptr);
    ASSERT_TRUE(backend->Display().Open());
  }
  void TearDown() override { backend.reset(); }

  SDL_Renderer* Renderer() { return backend->Window().Renderer(); }

  // The window as 0xRRGGBB values, 480 x 640 at the window's starting scale of 2.
  std::vector<uint32_t> Shown() {
    std::vector<uint32_t> shown(480 * 640);
    EXPECT_EQ(SDL_RenderReadPixels(Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, shown.data(),
                                   480 * 4),
              0)
        << SDL_GetError();
    for (uint32_t& value : shown) value &= 0xFFFFFF;
    return shown;
  }
  static uint32_t At(const std::vector<uint32_t>& shown, int frameX, int frameY) {
    return shown[static_cast<size_t>(frameY) * 2 * 480 + static_cast<size_t>(frameX) * 2];
  }

  std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlDisplayRowsTest, EveryColourShowsAsSdlConvertsIt) {
  auto& display = backend->Display();
  uint16_t* pixels = display.BeginDraw();
  for (int i = 0; i < 240 * 320; ++i) pixels[i] = static_cast<uint16_t>(i);
  display.EndDraw();
  const std::vector<uint32_t> shown = Shown();
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(format, nullptr);
  for (int i = 0; i < 65536; ++i) {
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<Uint32>(i), format, &r, &g, &b);
    ASSERT_EQ(At(shown, i % 240, i / 240), uint32_t{r} << 16 | uint32_t{g} << 8 | b)
        << "colour " << i;
  }
  SDL_FreeFormat(format);
}

TEST_F(SdlDisplayRowsTest, AnEndDrawThatChangesNothingPresentsNothing) {
  auto& display = backend->Display();
  display.BeginDraw()[100] = 0xF800;
  display.EndDraw();
  const uint64_t presents = display.PresentCount();
  display.BeginDraw();
  display.EndDraw();
  EXPECT_EQ(display.PresentCount(), presents);

  display.BeginDraw()[100] = 0x001F;  // written, and the same pixel written back
  display.BeginDraw()[100] = 0xF800;
  display.EndDraw();
  EXPECT_EQ(display.PresentCount(), presents);

  display.BeginDraw()[200 * 240 + 5] = 0x07E0;
  display.EndDraw();
  EXPECT_EQ(display.PresentCount(), presents + 1);
  const std::vector<uint32_t> shown = Shown();
  EXPECT_EQ(At(shown, 100, 0), 0xFF0000u);
  EXPECT_EQ(At(shown, 5, 200), 0x00FF00u);
}

// A draw that says which rows it wrote is shown from those rows; one that wrote none shows
// nothing. After a draw that did not reach the window (the display closed and opened again),
// the whole frame is looked at again.
TEST_F(SdlDisplayRowsTest, AnEndDrawOfSomeRowsShowsWhatChangedInThem) {
  auto& display = backend->Display();
  display.BeginDraw()[10 * 240 + 3] = 0xF800;
  display.EndDrawRows(10, 1);
  const uint64_t presents = display.PresentCount();
  display.BeginDraw();
  display.EndDrawRows(0, 0);
  EXPECT_EQ(display.PresentCount(), presents) << "a still frame";
  display.BeginDraw()[300 * 240 + 7] = 0x07E0;
  display.EndDrawRows(290, 20);
  EXPECT_EQ(display.PresentCount(), presents + 1);
  std::vector<uint32_t> shown = Shown();
  EXPECT_EQ(At(shown, 3, 10), 0xFF0000u);
  EXPECT_EQ(At(shown, 7, 300), 0x00FF00u);

  display.Close();
  ASSERT_TRUE(display.Open());
  display.BeginDraw();
  display.EndDrawRows(0, 0);
  shown = Shown();
  EXPECT_EQ(At(shown, 3, 10), 0xFF0000u) << "a new texture is given the whole frame";
  EXPECT_EQ(At(shown, 7, 300), 0x00FF00u);
}

// Drawn straight into the window's memory, a change redraws the groups of eight pixels around
// the pixels that changed and nothing else; a whole redraw brings back the rest.
TEST_F(SdlDisplayRowsTest, AChangeRedrawsOnlyTheGroupsOfPixelsThatChanged) {
  if (!platform::sdl::KeepsPictureBetweenPresents(Renderer())) {
    GTEST_SKIP() << "this renderer redraws the whole window at every present";
  }
  auto& display = backend->Display();
  uint16_t* pixels = display.BeginDraw();
  for (int i = 0; i < 240 * 320; ++i) pixels[i] = 0x001F;
  display.EndDraw();
  // Paint the window over, so that whatever the next present redraws shows up.
  SDL_SetRenderDrawColor(Renderer(), 255, 255, 255, 255);
  SDL_RenderClear(Renderer());
  pixels = display.BeginDraw();
  pixels[40 * 240 + 7] = 0xF800;
  pixels[60 * 240 + 230] = 0xF800;
  const uint64_t presents = display.PresentCount();
  display.EndDraw();
  EXPECT_EQ(display.PresentCount(), presents + 1);
  const std::vector<uint32_t> shown = Shown();
  EXPECT_EQ(At(shown, 7, 40), 0xFF0000u);
  EXPECT_EQ(At(shown, 0, 40), 0x0000FFu) << "the changed pixel's group";
  EXPECT_EQ(At(shown, 8, 40), 0xFFFFFFu) << "the next group did not change";
  EXPECT_EQ(At(shown, 230, 60), 0xFF0000u);
  EXPECT_EQ(At(shown, 224, 60), 0x0000FFu);
  EXPECT_EQ(At(shown, 239, 60), 0xFFFFFFu);
  EXPECT_EQ(At(shown, 100, 50), 0xFFFFFFu);
  EXPECT_EQ(At(shown, 0, 61), 0xFFFFFFu);

  // Shown again whole, as after an expose, from a texture that has caught up.
  display.Present();
  const std::vector<uint32_t> again = Shown();
  EXPECT_EQ(At(again, 0, 61), 0x0000FFu);
  EXPECT_EQ(At(again, 100, 50), 0x0000FFu);
  EXPECT_EQ(At(again, 7, 40), 0xFF0000u);
  EXPECT_EQ(At(again, 230, 60), 0xFF0000u);
}

}  // namespace

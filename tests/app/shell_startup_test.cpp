// SPDX-License-Identifier: MIT
// Start-up: the display checks, the one-time block, the logos and their timers, and the
// messages that end the program before it could run.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "audio/static_audio.h"

namespace shell_test {
namespace {

using platform::headless::HeadlessBackend;
using platform::headless::HeadlessOptions;

constexpr const char* kGraphicsMessage =
    "Unable to load graphics: Unable to load graphics required to play Korvane.  Please make "
    "sure you have at least 4MB of free Program memory.\n";

TEST(DisplayProbeTest, OlderBuildsWithTwoMemoryLayoutsAreDithered) {
  struct Case {
    uint32_t build;
    int32_t yPitch;
    uint8_t lowColour;
  };
  const Case cases[] = {{11000, 480, 1},  {11000, 481, 1}, {11000, -2, 1}, {11000, -1, 1},
                        {11170, 480, 1},  {11171, 480, 0}, {20000, -2, 0}, {11000, 640, 0},
                        {11000, -480, 0}, {11000, 2, 0},   {0, 480, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(app::ProbeLowColourDisplay(c.build, c.yPitch), c.lowColour)
        << c.build << " " << c.yPitch;
  }
}

TEST_F(ShellTest, TheLogosFadeInOnBlackAndGiveWayToTheSelectionScreen) {
  const int code = Run([](HeadlessBackend& backend) {
    auto& display = backend.Display();
    // The first paint has drawn both logos with fade 255: all black.
    EXPECT_EQ(app::shellState.currentTimerId, app::kLogoFadeTimerId);
    EXPECT_EQ(screens::logoState.logoFade, 255u);
    EXPECT_EQ(display.Pixel(120, 120), 0);
    EXPECT_EQ(display.Pixel(120, 200), 0);
    backend.Wait(45 * 13);
    EXPECT_EQ(screens::logoState.logoFade, 125u);
    EXPECT_NE(display.Pixel(120, 120), 0);
    EXPECT_NE(display.Pixel(120, 120), ColourOf("Fernhollow.png"));
    backend.Wait(45 * 13);
    EXPECT_EQ(screens::logoState.logoFade, 0u);
    EXPECT_EQ(app::shellState.currentTimerId, app::kLogoWaitTimerId);
    EXPECT_EQ(display.Pixel(0, 78), ColourOf("Fernhollow.png"));
    EXPECT_EQ(display.Pixel(239, 161), ColourOf("Fernhollow.png"));
    EXPECT_EQ(display.Pixel(16, 162), ColourOf("Orrinworks.png"));
    EXPECT_EQ(display.Pixel(15, 162), 0);
    EXPECT_EQ(display.Pixel(238, 240), ColourOf("Orrinworks.png"));
    EXPECT_EQ(display.Pixel(120, 77), 0);
    EXPECT_EQ(app::shellState.logosDone, 0);

    WaitForSelectionScreen(backend);
    EXPECT_EQ(app::shellState.logosDone, 1);
    EXPECT_EQ(app::shellState.assetsLoaded, 1);
    EXPECT_EQ(app::shellState.currentTimerId, app::kFrameTimerId);
    EXPECT_FALSE(backend.Timers().IsRunning(app::kLogoWaitTimerId));
    EXPECT_EQ(screens::logoState.LogoOne, nullptr);
    EXPECT_EQ(screens::logoState.LogoTwoImage, nullptr);
    EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);
    EXPECT_EQ(display.Pixel(239, 319), ColourOf("Sky.jpg"));
    EXPECT_EQ(display.Pixel(60, 111), ColourOf("X_Spinning.png"));
    EXPECT_EQ(display.Pixel(218, 4), ColourOf("XButton.png"));
    EXPECT_EQ(game::matchState.firstFrameDone, 1);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Messages(), "");
}

TEST_F(ShellTest, AMissingFirstLogoCountsAsFaded) {
  Entries() = korvane_test::Without(Entries(), "Fernhollow.png");
  EXPECT_EQ(Run([](HeadlessBackend& backend) {
              backend.Wait(100);
              EXPECT_EQ(app::shellState.currentTimerId, app::kLogoWaitTimerId);
              WaitForSelectionScreen(backend);
              EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);
            }),
            0);
}

TEST_F(ShellTest, TheStartUpOpensTheSoundsAndStartsTheIntroTune) {
  Run([](HeadlessBackend& backend) {
    EXPECT_EQ(audio::BananaSound->loaded, 1);
    EXPECT_EQ(audio::CheerSound->loaded, 1);
    EXPECT_TRUE(backend.WaveOut().IsOpen());
    EXPECT_EQ(audio::audioOut.currentTune, &*audio::IntroTune);
    EXPECT_FALSE(audio::TuneFinished(&*audio::IntroTune));
    EXPECT_EQ(render::LowColourDisplay, 0);
    for (uint8_t mark : render::DirtyMap) ASSERT_EQ(mark, 0) << "the logos' first present";
  });
}

TEST_F(ShellTest, AnOlderPlatformBuildGetsDitheredPictures) {
  HeadlessOptions options;
  options.lowColour = true;
  Run([](HeadlessBackend&) { EXPECT_EQ(render::LowColourDisplay, 1); }, options);
}

TEST_F(ShellTest, WithoutTheDataFileTheLoaderSaysSoAndTheProgramEnds) {
  Entries().clear();  // no package is written
  bool scriptRan = false;
  EXPECT_EQ(Run([&](HeadlessBackend&) { scriptRan = true; }), 0);
  EXPECT_FALSE(scriptRan) << "the program closed during start-up";
  EXPECT_EQ(Messages(),
            "File I/O Error: Unable to find the data file.  Please re-install Korvane.\n");
  EXPECT_EQ(app::shellState.running, 0);
}

TEST_F(ShellTest, AMissingPictureEndsTheProgramWithTheGraphicsMessage) {
  Entries() = korvane_test::Without(Entries(), "Start.png");
  bool ended = false;
  EXPECT_EQ(Run([&](HeadlessBackend& backend) {
              for (int i = 0; i < 400 && !backend.Window().Ended(); ++i) backend.Wait(50);
              ended = backend.Window().Ended();
              EXPECT_FALSE(backend.Display().IsOpen());
            }),
            0);
  EXPECT_TRUE(ended);
  EXPECT_EQ(Messages(), kGraphicsMessage);
  EXPECT_EQ(app::shellState.running, 0);
  EXPECT_EQ(screens::sceneAssets.ScoreImage, nullptr) << "what was built has been released";
}

struct DisplayCase {
  const char* what;
  uint32_t width, height, bitsPerPixel;
  const char* message;
};

class WrongDisplayTest : public ShellTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(WrongDisplayTest, IsRefusedWithAMessage) {
  HeadlessOptions options;
  options.display.width = GetParam().width;
  options.display.height = GetParam().height;
  options.display.yPitch = static_cast<int32_t>(GetParam().width * 2);
  options.display.bitsPerPixel = GetParam().bitsPerPixel;
  bool scriptRan = false;
  EXPECT_EQ(Run([&](HeadlessBackend&) { scriptRan = true; }, options), 0);
  EXPECT_FALSE(scriptRan);
  EXPECT_EQ(Messages(), std::string("Wrong Display Format: ") + GetParam().message + "\n");
  EXPECT_EQ(app::shellState.displayReady, 0) << "no match was begun";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WrongDisplayTest,
    ::testing::Values(DisplayCase{"depth", 240, 320, 8,
                                  "A 16-bit color display is required to play Korvane!"},
                      DisplayCase{"landscape", 320, 240, 16,
                                  "A 240 x 320 portrait display is required to play Korvane!"},
                      DisplayCase{"larger", 480, 640, 16,
                                  "A 240 x 320 portrait display is required to play Korvane!"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ShellTest, WithoutDisplayMemoryTheGameNeverStartsRunning) {
  HeadlessOptions options;
  options.display.hasMemory = false;
  EXPECT_EQ(Run(
                [](HeadlessBackend& backend) {
                  for (int i = 0; i < 200 && !app::shellState.assetsLoaded; ++i) backend.Wait(50);
                  ASSERT_EQ(app::shellState.assetsLoaded, 1);
                  backend.Wait(1000);
                  EXPECT_EQ(app::shellState.running, 0);
                  EXPECT_TRUE(backend.Timers().IsRunning(app::kFrameTimerId));
                  EXPECT_EQ(game::matchState.firstFrameDone, 0) << "the frame timer steps nothing";
                  backend.Window().Invalidate();
                  backend.Wait(10);
                  EXPECT_EQ(app::shellState.running, 0) << "later paints do not set it";
                },
                options),
            0);
}

}  // namespace
}  // namespace shell_test

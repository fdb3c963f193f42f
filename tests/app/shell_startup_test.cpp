// SPDX-License-Identifier: MIT
// Start-up: the display checks, the one-time block, the logos and their timers, and the
// messages that end the program before it could run.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/shell_fixture.h"
#include "audio/static_audio.h"
#include "support/files.h"

namespace shell_test {
namespace {

using platform::headless::HeadlessBackend;
using platform::headless::HeadlessOptions;

// Checks how the program starts or refuses to start, by running it with changed packages, displays
// and windows and comparing its exit status, its messages and its global state. A good start goes
// from the fade timer to the wait timer to the frame timer, and shellState.currentTimerId tells
// which one is in charge. A refusal before the message loop means that the script passed to Run is
// not called, whereas a picture missing from the package ends the window while the script is
// waiting. Loops that run the program repeatedly reset the game, the audio state and the package
// entries first, so that one case cannot colour the next.
constexpr const char* kGraphicsMessage =
    "Unable to load graphics: Unable to load graphics required to play Korvane.  Please make "
    "sure you have at least 4MB of free Program memory.\n";

TEST(DisplayProbeTest, OlderBuildsWithTwoMemoryLayoutsAreDithered) {
  // One probe: a build number, the signed bytes from one row to the next, and the flag expected
  // for them.
  struct Case {
    uint32_t build;
    int32_t yPitch;
    uint8_t lowColour;
  };
  // The build limit is inclusive: 11170 still gives 1 and 11171 gives 0. Within it the pitches
  // 480, 481, -2 and -1 count, while their near relatives -480 and 2 do not, so neither the sign
  // nor the size alone decides.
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
    // Thirteen ticks of 10 take the fade from 255 to 125, about half way, where the picture is
    // neither black nor in its full colour.
    backend.Wait(45 * 13);
    EXPECT_EQ(screens::logoState.logoFade, 125u);
    EXPECT_NE(display.Pixel(120, 120), 0);
    EXPECT_NE(display.Pixel(120, 120), ColourOf("Fernhollow.png"));
    // Another thirteen ticks would give 125 - 130 = -5. The fade is unsigned and must stop at 0
    // instead of wrapping round, and reaching 0 is what hands over to the wait timer.
    backend.Wait(45 * 13);
    EXPECT_EQ(screens::logoState.logoFade, 0u);
    EXPECT_EQ(app::shellState.currentTimerId, app::kLogoWaitTimerId);
    // The first logo is sampled at two opposite corners, columns 0 and 239 and rows 78 and 161;
    // row 77 just above it must stay black.
    EXPECT_EQ(display.Pixel(0, 78), ColourOf("Fernhollow.png"));
    EXPECT_EQ(display.Pixel(239, 161), ColourOf("Fernhollow.png"));
    // The second logo starts right under the first, at row 162 and column 16, so column 15 of that
    // row is still black.
    EXPECT_EQ(display.Pixel(16, 162), ColourOf("Orrinworks.png"));
    EXPECT_EQ(display.Pixel(15, 162), 0);
    EXPECT_EQ(display.Pixel(238, 240), ColourOf("Orrinworks.png"));
    EXPECT_EQ(display.Pixel(120, 77), 0);
    // The fade's end is not the logos' end: this flag stays 0 until the wait timer has run out.
    EXPECT_EQ(app::shellState.logosDone, 0);

    WaitForSelectionScreen(backend);
    EXPECT_EQ(app::shellState.logosDone, 1);
    EXPECT_EQ(app::shellState.assetsLoaded, 1);
    EXPECT_EQ(app::shellState.currentTimerId, app::kFrameTimerId);
    // The wait timer must be stopped at the handover, or it would end the logos a second time
    // during the game.
    EXPECT_FALSE(backend.Timers().IsRunning(app::kLogoWaitTimerId));
    // The logo pictures are let go once the selection screen has taken over.
    EXPECT_EQ(screens::logoState.logoOne, nullptr);
    EXPECT_EQ(screens::logoState.logoTwoImage, nullptr);
    EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);
    EXPECT_EQ(display.Pixel(239, 319), ColourOf("Sky.jpg"));
    EXPECT_EQ(display.Pixel(60, 111), ColourOf("X_Spinning.png"));
    EXPECT_EQ(display.Pixel(218, 4), ColourOf("XButton.png"));
    EXPECT_EQ(game::matchState.firstFrameDone, 1);
  });
  EXPECT_EQ(code, 0);
  // A good start writes no diagnostic line and opens no message box.
  EXPECT_EQ(Messages(), "");
}

// With no first logo to fade in, the wait timer is in charge within 100, where a full fade would
// need 26 ticks, 1170. A missing logo is also not fatal: the program still reaches the selection
// screen and ends with 0.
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

// Every note clip of the intro tune, missing from the package or with a "data" chunk that
// claims more than its entry holds: the tune stops at the note it cannot play, and the logos
// still give way to the selection screen.
TEST_F(ShellTest, ANoteThatCannotSoundStillLetsTheLogosEnd) {
  // The notes are tried one by one, since the tune stops at a different point for each of them.
  const char* const clips[] = {"C2.WAV", "D2.WAV", "E2.WAV", "F2.WAV",
                               "G2.WAV", "A2.WAV", "B2.WAV", "C3.WAV"};
  for (const char* clip : clips) {
    for (const bool missing : {true, false}) {
      SCOPED_TRACE(std::string(clip) + (missing ? " missing" : " damaged"));
      ResetGame();
      // The audio state is global too; a fresh one keeps the tune stopped in the last pass out of
      // this one.
      audio::audioOut = audio::AudioOut{};
      // The full package comes back first, because the last pass removed or damaged an entry in
      // it.
      Entries() = korvane_test::GamePackageEntries();
      if (missing) {
        Entries() = korvane_test::Without(Entries(), clip);
      } else {
        // The size is stored low byte first, so the byte at offset 41 counts in units of 256: 0x10
        // there makes the chunk claim at least 4096 bytes.
        for (auto& entry : Entries()) {
          if (entry.name != clip) continue;
          // The data chunk's size field follows the 12-byte RIFF head and the 24-byte fmt chunk.
          entry.bytes[40 + 1] = 0x10;
        }
      }
      EXPECT_EQ(Run([](HeadlessBackend& backend) {
                  WaitForSelectionScreen(backend);
                  EXPECT_EQ(app::shellState.logosDone, 1);
                  EXPECT_EQ(app::shellState.currentTimerId, app::kFrameTimerId);
                  EXPECT_EQ(game::matchState.gameState, game::kSelectionScreen);
                }),
                0);
    }
  }
}

// A paint in the last fade period of the wait starts the fade timer again beside the wait
// timer; its tick comes after the logos have gone and must leave the frame timer in charge, so
// that a focus loss still stops the game.
TEST_F(ShellTest, AFadeTickAfterTheLogosChangesNothing) {
  EXPECT_EQ(Run([](HeadlessBackend& backend) {
              // This has to land in the last 45 before the logos end. The two ASSERTs on logosDone
              // hold it there: still 0 now, and 1 after 100 more. If the lengths of the fade or
              // the wait change, this number must follow.
              backend.Wait(4560);
              ASSERT_EQ(app::shellState.logosDone, 0);
              // The window already has the focus, so this just brings a paint, which is what
              // starts the fade timer again.
              GainFocus(backend);
              EXPECT_TRUE(backend.Timers().IsRunning(app::kLogoFadeTimerId));
              // Long enough for both the end of the wait and the late fade tick, which come within
              // 45 of each other's start.
              backend.Wait(100);
              ASSERT_EQ(app::shellState.logosDone, 1);
              EXPECT_EQ(app::shellState.currentTimerId, app::kFrameTimerId);
              // The late tick must stop its own timer, yet leave currentTimerId alone; otherwise
              // the focus loss below would stop the wrong timer and the game would play on.
              EXPECT_FALSE(backend.Timers().IsRunning(app::kLogoFadeTimerId));
              EXPECT_FALSE(backend.Timers().IsRunning(app::kLogoWaitTimerId));
              LoseFocus(backend);
              // Taken after the focus loss, so that steps made before it do not count.
              const uint64_t steps = app::shellState.frameTimerCalls;
              backend.Wait(2000);
              EXPECT_EQ(app::shellState.frameTimerCalls, steps) << "the game stopped";
              EXPECT_FALSE(backend.Timers().IsRunning(app::kLogoWaitTimerId));
              EXPECT_EQ(backend.WaveOut().QueuedBuffers(), 0u) << "and its tune with it";
            }),
            0);
}

TEST_F(ShellTest, TheStartUpOpensTheSoundsAndStartsTheIntroTune) {
  // The script begins after start-up and the first paint, so the checks need no wait.
  Run([](HeadlessBackend& backend) {
    EXPECT_EQ(audio::BananaSound->loaded, 1);
    EXPECT_EQ(audio::CheerSound->loaded, 1);
    EXPECT_TRUE(backend.WaveOut().IsOpen());
    EXPECT_EQ(audio::audioOut.currentTune, &*audio::IntroTune);
    // The tune must be under way, not merely chosen: a tune that had run out would also be the
    // current one.
    EXPECT_FALSE(audio::TuneFinished(&*audio::IntroTune));
    EXPECT_EQ(render::LowColourDisplay, 0);
    // The first present clears the marks of the areas it has shown; one left over would mean a
    // part still waiting to be drawn.
    for (uint8_t mark : render::DirtyMap) ASSERT_EQ(mark, 0) << "the logos' first present";
  });
}

TEST_F(ShellTest, AnOlderPlatformBuildGetsDitheredPictures) {
  HeadlessOptions options;
  // The counterpart of the start-up test above, where the same flag is 0 with the default options.
  options.lowColour = true;
  Run([](HeadlessBackend&) { EXPECT_EQ(render::LowColourDisplay, 1); }, options);
}

TEST_F(ShellTest, WithoutTheDataFileTheLoaderSaysSoAndTheProgramEnds) {
  Entries().clear();  // no package is written
  // Shows whether start-up got as far as the message loop, which the exit status alone would not
  // tell.
  bool scriptRan = false;
  EXPECT_EQ(Run([&](HeadlessBackend&) { scriptRan = true; }), 1);
  EXPECT_FALSE(scriptRan) << "the program closed during start-up";
  // The order matters: the line with the exact path comes first, then the text of the message box.
  EXPECT_EQ(Messages(),
            "korvane: " + Folder() +
                "/Data.pkg: no such file\n"
                "File I/O Error: Unable to find the data file.  Please re-install Korvane.\n");
  EXPECT_EQ(app::shellState.running, 0);
}

TEST_F(ShellTest, AMissingPictureEndsTheProgramWithTheGraphicsMessage) {
  // The scene's pictures are loaded while the logos are up, so here the program does start and the
  // script runs.
  Entries() = korvane_test::Without(Entries(), "Start.png");
  bool ended = false;
  EXPECT_EQ(Run([&](HeadlessBackend& backend) {
              // Polls for up to 400 times 50, 20000 in all, and leaves as soon as the window has
              // ended, so the test does not depend on how long the loading takes.
              for (int i = 0; i < 400 && !backend.Window().Ended(); ++i) backend.Wait(50);
              // Kept in a variable outside the script, so that it can be checked after Run has
              // returned.
              ended = backend.Window().Ended();
              EXPECT_FALSE(backend.Display().IsOpen());
            }),
            1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(Messages(), "korvane: " + Folder() + "/Data.pkg: entry \"Start.png\" is missing\n" +
                            kGraphicsMessage);
  EXPECT_EQ(app::shellState.running, 0);
  // Pictures built before the missing one was reached must not outlive the failed load.
  EXPECT_EQ(screens::sceneAssets.scoreImage, nullptr) << "what was built has been released";
}

// Each problem that closes the game at start-up: one line naming the file or the entry and the
// reason, then its message box, and exit status 1.
TEST_F(ShellTest, AFatalProblemExitsOneWithALineNamingItsCause) {
  constexpr const char* kDataMessage =
      "File I/O Error: Unable to find the data file.  Please re-install Korvane.\n";
  // Keeps the length and replaces the content, so the package itself stays valid and just the
  // decoding fails. The bytes begin 7, 138, 13, which is neither a PNG nor a JPEG signature.
  const auto garbage = [](std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  };
  // Offset 43 is the top byte of the data chunk's size, so the chunk claims more than two thousand
  // million bytes.
  const auto longData = [](std::vector<uint8_t>& bytes) { bytes[40 + 3] = 0x7F; };
  const struct {
    const char* what;
    const char* entry;  // the entry to remove, or to change with edit
    // An empty function stands for removing the entry; any other one changes its bytes in place.
    std::function<void(std::vector<uint8_t>&)> edit;
    std::string box, line;
  } cases[] = {
      {"a picture that does not decode", "Sky.jpg", garbage, kGraphicsMessage,
       "entry \"Sky.jpg\" is not a picture"},
      {"a mask that does not decode", "Words_Alpha.png", garbage, kGraphicsMessage,
       "entry \"Words_Alpha.png\" is not a picture"},
      {"a missing mask", "XButtonA.png", nullptr, kGraphicsMessage,
       "entry \"XButtonA.png\" is missing"},
      {"a missing first effect", "BANANA.WAV", nullptr, kDataMessage,
       "entry \"BANANA.WAV\" is missing"},
      {"a damaged first effect", "BANANA.WAV", longData, kDataMessage,
       "entry \"BANANA.WAV\" is not a sound the game can play"},
  };
  // The problems surface at different moments, some before the script and some during it, so the
  // script just waits for the window to end and the result is judged from outside.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGame();
    audio::audioOut = audio::AudioOut{};
    Entries() = korvane_test::GamePackageEntries();
    // An entry that was removed is no longer found by the loop below, so exactly one of the two
    // changes takes place.
    if (c.edit == nullptr) Entries() = korvane_test::Without(Entries(), c.entry);
    for (auto& entry : Entries()) {
      if (entry.name == c.entry && c.edit != nullptr) c.edit(entry.bytes);
    }
    EXPECT_EQ(Run([](HeadlessBackend& backend) {
                for (int i = 0; i < 400 && !backend.Window().Ended(); ++i) backend.Wait(50);
              }),
              1);
    // The loader names the entry at fault, while the box text tells just whether graphics or data
    // failed.
    const std::string line = "korvane: " + Folder() + "/Data.pkg: " + c.line + "\n";
    EXPECT_EQ(Messages(), line + c.box);
  }
}

// A data file that cannot be read is named with what is wrong with it, in words, before the
// dialog; one found nowhere names every place looked.
TEST_F(ShellTest, ADataFileThatCannotBeReadIsNamedWithWhatIsWrong) {
  // Makes an edit that writes the bytes over the file from offset at, without changing its length.
  // The returned function captures copies, because the arguments are gone by the time it is
  // called.
  const auto put = [](size_t at, std::vector<uint8_t> bytes) {
    return [=](std::string& file) { std::copy(bytes.begin(), bytes.end(), file.begin() + at); };
  };
  // The edits work on the finished package file, not on its entries, since it is the header and
  // the directory that must be wrong. Losing one byte at the end is enough: the last entry then
  // runs past the file.
  const struct {
    const char* what;
    std::function<void(std::string&)> edit;  // of the whole file; none: no file at all
    bool given;                              // named with --data
    std::string reason;
  } cases[] = {
      {"another file", put(0, {'j', 'u', 'n', 'k'}), true, "not a Korvane data package"},
      {"too short for a header", [](std::string& f) { f.resize(3); }, true,
       "not a Korvane data package"},
      {"a later version", put(0, {2}), true, "a data package of version 2, not 1"},
      {"cut in its directory", [](std::string& f) { f.resize(40); }, true,
       "damaged (directory entry 1 is cut short)"},
      {"an entry past the end", [](std::string& f) { f.resize(f.size() - 1); }, true,
       "damaged (entry " + std::to_string(korvane_test::GamePackageEntries().size()) + " \"" +
           korvane_test::GamePackageEntries().back().name + "\" runs past the end)"},
      {"missing where --data says", nullptr, true, "no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetGame();
    audio::audioOut = audio::AudioOut{};
    const std::string path = Folder() + "/Given.pkg";
    // The last pass may have left a file here, and the case without an edit needs there to be
    // none.
    std::filesystem::remove(path);
    if (c.edit) {
      // Starting from a good package means that the edit is the one thing wrong with the file.
      korvane_test::WritePackage(path, korvane_test::GamePackageEntries());
      std::string file = korvane_test::ReadText(path);
      c.edit(file);
      korvane_test::WriteText(path, file);
    }
    // With no entries Run writes no package of its own, so the path set next is the one that gets
    // opened.
    Entries().clear();
    SetPackagePath(path);
    EXPECT_EQ(Run([](HeadlessBackend&) {}), 1);
    EXPECT_EQ(Messages(),
              "korvane: " + path + ": " + c.reason +
                  "\n"
                  "File I/O Error: Unable to find the data file.  Please re-install Korvane.\n");
  }
  // Looked for beside the program and in the data folder.
  ResetGame();
  audio::audioOut = audio::AudioOut{};
  // An empty path stands for no --data, which makes the game look in its own places.
  SetPackagePath("");
  const std::vector<std::string> places = PackagePlaces();
  ASSERT_EQ(places.size(), 2u);
  // These places lie outside the test's folder. A package found in one would start the game, so
  // the test is skipped instead of failing over what is installed on the machine.
  if (std::filesystem::exists(places[0]) || std::filesystem::exists(places[1])) {
    GTEST_SKIP() << "a package lies where the game looks";
  }
  EXPECT_EQ(Run([](HeadlessBackend&) {}), 1);
  EXPECT_EQ(Messages(), "korvane: no Data.pkg beside the program (" + places[0] +
                            ") nor in the data folder (" + places[1] +
                            ")\n"
                            "File I/O Error: Unable to find the data file.  Please re-install "
                            "Korvane.\n");
}

// One refused display: its format, the text of the box and the wording of the diagnostic line. The
// field what also becomes the end of the test's name, so it may hold just letters, digits and
// underscores.
struct DisplayCase {
  const char* what;
  uint32_t width, height, bitsPerPixel;
  const char* message;
  const char* line;
};

// Joins the shell fixture to GoogleTest's parameters, so that each display runs as a test of its
// own.
class WrongDisplayTest : public ShellTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(WrongDisplayTest, IsRefusedWithAMessage) {
  HeadlessOptions options;
  options.display.width = GetParam().width;
  options.display.height = GetParam().height;
  // Two bytes a pixel in each case, even at 8 bits, so that the pitch is not another difference:
  // 240 wide gives 480.
  options.display.yPitch = static_cast<int32_t>(GetParam().width * 2);
  options.display.bitsPerPixel = GetParam().bitsPerPixel;
  bool scriptRan = false;
  EXPECT_EQ(Run([&](HeadlessBackend&) { scriptRan = true; }, options), 1);
  EXPECT_FALSE(scriptRan);
  // The line states the display found and the one needed; the box gives the reason that applies.
  EXPECT_EQ(Messages(), std::string("korvane: the display is ") + GetParam().line +
                            "; the game needs 240 x 320 at 16\n" +
                            "Wrong Display Format: " + GetParam().message + "\n");
  EXPECT_EQ(app::shellState.displayReady, 0) << "no match was begun";
}

// Each case breaks one demand. The depth case has the right size, and the landscape one has the
// right number of pixels but the sides exchanged. A larger display is refused as well, not scaled
// or centred.
INSTANTIATE_TEST_SUITE_P(
    Displays, WrongDisplayTest,
    ::testing::Values(DisplayCase{"depth", 240, 320, 8,
                                  "A 16-bit color display is required to play Korvane!",
                                  "240 x 320 at 8 bits a pixel"},
                      DisplayCase{"landscape", 320, 240, 16,
                                  "A 240 x 320 portrait display is required to play Korvane!",
                                  "320 x 240 at 16 bits a pixel"},
                      DisplayCase{"larger", 480, 640, 16,
                                  "A 240 x 320 portrait display is required to play Korvane!",
                                  "480 x 640 at 16 bits a pixel"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ShellTest, ADisplayThatCannotBeOpenedExitsOneWithALine) {
  HeadlessOptions options;
  // Unlike a wrong format, this gives the diagnostic line alone, with no message box after it.
  options.display.opens = false;
  bool scriptRan = false;
  EXPECT_EQ(Run([&](HeadlessBackend&) { scriptRan = true; }, options), 1);
  EXPECT_FALSE(scriptRan);
  EXPECT_EQ(Messages(), "korvane: cannot open the display\n");
}

// A window that cannot be made ends the start with status 1 (its backend names the reason);
// a copy already running is brought forward and this one ends with 0.
TEST(ShellWindowTest, NoWindowExitsOneAndARunningCopyExitsZero) {
  // A window that can do nothing but fail to be created, or claim that another copy has been
  // brought forward. The rest of it behaves like the headless window.
  struct StandIn : platform::headless::HeadlessWindow {
    bool anotherCopy = false;
    bool BringRunningCopyToFront() override { return anotherCopy; }
    platform::WindowHandle Create(const std::string&, platform::WindowProcFn) override {
      return nullptr;
    }
  };
  for (const bool anotherCopy : {false, true}) {
    SCOPED_TRACE(anotherCopy ? "another copy" : "no window");
    ResetGame();
    HeadlessBackend backend;
    StandIn window;
    window.anotherCopy = anotherCopy;
    // Put in place after the backend exists, so that GameEntry meets this window and not the
    // backend's.
    platform::SetWindow(&window);
    ::testing::internal::CaptureStderr();
    // Called directly instead of through Run, because no window means no message loop for a script
    // to run in.
    const int code = app::GameEntry(1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    platform::SetWindow(&backend.Window());
    EXPECT_EQ(code, anotherCopy ? 0 : 1);
    EXPECT_EQ(app::shellState.displayReady, 0) << "no match was begun";
  }
  audio::audioOut = audio::AudioOut{};
}

TEST_F(ShellTest, WithoutDisplayMemoryTheGameNeverStartsRunning) {
  HeadlessOptions options;
  // The display opens and has the right format, but presenting to it is refused, which is not
  // fatal: the program still ends with 0.
  options.display.hasMemory = false;
  EXPECT_EQ(Run(
                [](HeadlessBackend& backend) {
                  // Waits for the pictures to load, up to 10000; the ASSERT after it tells a
                  // loading that never finished from the refusal under test.
                  for (int i = 0; i < 200 && !app::shellState.assetsLoaded; ++i) backend.Wait(50);
                  ASSERT_EQ(app::shellState.assetsLoaded, 1);
                  // More than twenty frame periods, so the flag has had ample chance to be set
                  // wrongly.
                  backend.Wait(1000);
                  EXPECT_EQ(app::shellState.running, 0);
                  // The timer does run; its ticks do nothing as long as running is 0.
                  EXPECT_TRUE(backend.Timers().IsRunning(app::kFrameTimerId));
                  EXPECT_EQ(game::matchState.firstFrameDone, 0) << "the frame timer steps nothing";
                  backend.Window().Invalidate();
                  backend.Wait(10);
                  EXPECT_EQ(app::shellState.running, 0) << "later paints do not set it";
                },
                options),
            0);
}

// A display that gives no memory for the first present and then does again: the game starts at
// the first present that succeeds, whether a paint or a focus gain brings it.
TEST_F(ShellTest, ADisplayThatRefusesItsMemoryOnceStartsTheGameAtTheNextGoodPresent) {
  for (const bool focusLost : {false, true}) {
    SCOPED_TRACE(focusLost ? "the focus lost meanwhile" : "a later paint");
    ResetGame();
    HeadlessOptions options;
    options.display.hasMemory = false;
    EXPECT_EQ(Run(
                  [&](HeadlessBackend& backend) {
                    for (int i = 0; i < 200 && !app::shellState.assetsLoaded; ++i) {
                      backend.Wait(50);
                    }
                    ASSERT_EQ(app::shellState.assetsLoaded, 1);
                    // Proves that a present was tried and refused, so the game is not idle for
                    // some other reason.
                    ASSERT_GE(backend.Display().RefusedCount(), 1u);
                    backend.Wait(500);
                    ASSERT_EQ(app::shellState.running, 0);
                    // The memory is back before the event that brings the next present; nothing
                    // else may start the game.
                    backend.Display().SetHasMemory(true);
                    if (focusLost) {
                      LoseFocus(backend);
                      GainFocus(backend);
                    } else {
                      backend.Window().Invalidate();
                      // Handles the paint just asked for, since running is checked straight after.
                      backend.Window().Idle();
                    }
                    EXPECT_EQ(app::shellState.running, 1);
                    EXPECT_TRUE(backend.Timers().IsRunning(app::kFrameTimerId));
                    // Two frame periods, so at least one step must have come.
                    backend.Wait(100);
                    EXPECT_EQ(game::matchState.firstFrameDone, 1) << "the frame timer steps";
                    // The display's first pixel must match the back buffer's, which the refused
                    // present could not have put there.
                    EXPECT_EQ(backend.Display().Pixel(0, 0), render::BackBuffer[0])
                        << "the whole frame was shown";
                  },
                  options),
              0);
  }
}

}  // namespace
}  // namespace shell_test

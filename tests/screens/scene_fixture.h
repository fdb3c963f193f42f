// SPDX-License-Identifier: MIT
#pragma once
// The scene built from the test package on the headless backend, with the game past start-up
// on its first selection screen, and helpers that tell which picture the frame shows where.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/game_records.h"
#include "audio/audio_out.h"
#include "audio/static_audio.h"
#include "game/match_state.h"
#include "game/screen_calls.h"
#include "package/program_package.h"
#include "platform/headless/headless_backend.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/frame_step.h"
#include "screens/game_screen.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"
#include "screens/selection_screen.h"
#include "support/game_package.h"
#include "support/pixels.h"
#include "support/stand_in_shell.h"

namespace scene_test {

constexpr uint32_t kFrameMs = 45;

// The test package's colour for a picture, in the frame's 5-6-5 layout.
inline uint16_t ColourOf(const std::string& picture) {
  const korvane_test::Rgb c = korvane_test::ColourOf(picture);
  return korvane_test::Pack565(c.r, c.g, c.b);
}

inline uint16_t FramePixel(int x, int y) { return render::BackBuffer[y * render::kFrameWidth + x]; }

// The centre of the selection screen's item in column c; the thumbnails' row.
constexpr uint16_t ColumnCentre(int column) {
  return static_cast<uint16_t>(60 * (column + 1) + 25);
}
constexpr uint16_t kThumbRowCentre = 76;

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    app::ResetGameRecords();
    korvane_test::InstallStandInShell();
    screens::InstallScreenCalls();
    render::keptDisplayProperties = backend_.Display().Properties();
    audio::ConstructStaticAudio();
  }

  ~SceneTest() override {
    korvane_test::RemoveStandInShell();
    game::screenCalls = game::NoScreenCalls();
    screens::ReleaseSceneAssets();
    ReleasePackage();
    audio::DestroyStaticAudio();
    audio::audioOut = audio::AudioOut{};
  }

  // Opens a package of these entries and builds the scene from it; the build's result.
  int LoadScene(const std::vector<pkg::PackageEntry>& entries) {
    const std::string path = folder_.Path() + "/Data.pkg";
    korvane_test::WritePackage(path, entries);
    EXPECT_TRUE(MakeProgramPackage());
    OpenPackageAt(programPackage, path);
    return screens::LoadSceneAssets(backend_.Window().GetDC());
  }

  // The scene from the whole package, then the first selection screen as start-up leaves it.
  void StartOnSelectionScreen(int32_t storedLevel = 1) {
    ASSERT_EQ(LoadScene(korvane_test::GamePackageEntries()), 0);
    WriteLevel(storedLevel);
    EXPECT_TRUE(game::NewMatch());
    Step();
  }

  void WriteLevel(int32_t level) {
    korvane_test::standInShell.storedLevel = static_cast<uint32_t>(level);
  }

  void Wait(uint32_t ms) { backend_.Clock().Advance(ms); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Wait(kFrameMs);
      screens::FrameStep();
    }
  }
  // A tap as the window delivers it: down, 50 ms, up.
  void Tap(uint16_t x, uint16_t y) {
    screens::PenDown(x, y, platform::kKeyLButton);
    Wait(50);
    screens::PenUp(x, y, 0);
  }
  // Past the 500 ms guard of the last new match or round.
  void PassGuard() { Wait(game::kInputGuardMs + 1); }

  screens::SceneAssets& Assets() { return screens::sceneAssets; }
  platform::headless::HeadlessBackend& Backend() { return backend_; }

 private:
  korvane_test::TempFolder folder_;
  platform::headless::HeadlessBackend backend_;
};

}  // namespace scene_test

// SPDX-License-Identifier: MIT
#pragma once
// The scene built from the test package on the headless backend, with the game past start-up
// on its first selection screen, and helpers that tell which picture the frame shows where.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/settings.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "game/match_state.h"
#include "platform/headless/headless_backend.h"
#include "platform/settings_store.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/game_screen.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"
#include "screens/selection_screen.h"
#include "support/game_package.h"

namespace scene_test {

constexpr uint32_t kFrameMs = 45;

// The test package's colour for a picture, in the frame's 5-6-5 layout.
inline uint16_t ColourOf(const std::string& picture) {
  const korvane_test::Rgb c = korvane_test::ColourOf(picture);
  return static_cast<uint16_t>(((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3));
}

inline uint16_t FramePixel(int x, int y) { return render::BackBuffer[y * render::kFrameWidth + x]; }

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    platform::SetSettingsRoot(folder_.Path() + "/settings");
    game::matchState = {};
    app::shellState = {};
    screens::sceneAssets = {};
    screens::wiggleState = {};
    screens::selectionState = {};
    screens::pointerState = {};
    audio::audioOut = audio::AudioOut{};
    std::fill(std::begin(render::BackBuffer), std::end(render::BackBuffer), uint16_t{0});
    std::fill(std::begin(render::DirtyMap), std::end(render::DirtyMap), uint8_t{0});
    render::keptDisplayProperties = backend_.Display().Properties();
    render::LowColourDisplay = 0;
    app::ConstructStaticAudio();
  }

  ~SceneTest() override {
    screens::ReleaseSceneAssets();
    app::ReleasePackage();
    app::DestroyStaticAudio();
    audio::audioOut = audio::AudioOut{};
  }

  // Opens a package of these entries and builds the scene from it; the build's result.
  int LoadScene(const std::vector<pkg::PackageEntry>& entries) {
    const std::string path = folder_.Path() + "/Data.pkg";
    korvane_test::WritePackage(path, entries);
    render::programPackage = new Package;
    OpenPackageAt(render::programPackage, path);
    return screens::LoadSceneAssets(backend_.Window().GetDC());
  }

  // The scene from the whole package, then the first selection screen as start-up leaves it.
  void StartOnSelectionScreen(int32_t storedLevel = 1) {
    ASSERT_EQ(LoadScene(korvane_test::GamePackageEntries()), 0);
    app::shellState.running = 1;
    WriteLevel(storedLevel);
    game::NewMatch();
    Step();
  }

  void WriteLevel(int32_t level) {
    ASSERT_EQ(app::WriteSetting("CurrentLevel", static_cast<uint32_t>(level)), 0u);
  }

  void Wait(uint32_t ms) { backend_.Clock().Advance(ms); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Wait(kFrameMs);
      game::FrameStep();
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

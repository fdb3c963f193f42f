// SPDX-License-Identifier: MIT
#pragma once
// The whole program in this process: GameEntry on the headless backend with the test package,
// the test playing the part of the message loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/game_records.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "game/match_state.h"
#include "package/package.h"
#include "platform/headless/headless_backend.h"
#include "platform/settings_store.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/game_screen.h"
#include "screens/logo_screen.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"
#include "screens/selection_screen.h"
#include "support/game_package.h"
#include "support/pixels.h"

namespace shell_test {

inline uint16_t ColourOf(const std::string& picture) {
  const korvane_test::Rgb c = korvane_test::ColourOf(picture);
  return korvane_test::Pack565(c.r, c.g, c.b);
}

inline void ResetGame() { app::ResetGameRecords(); }

// Waits until the selection screen is up and running.
inline void WaitForSelectionScreen(platform::headless::HeadlessBackend& backend) {
  for (int i = 0; i < 400 && !app::shellState.running; ++i) backend.Wait(50);
  ASSERT_EQ(app::shellState.running, 1);
  backend.Wait(600);
}

// As the script runner does: the loop turns idle (a pending paint goes out) after each event.
inline void Tap(platform::headless::HeadlessBackend& backend, uint16_t x, uint16_t y) {
  backend.Window().PenDown(x, y);
  backend.Window().Idle();
  backend.Wait(50);
  backend.Window().PenUp(x, y);
  backend.Window().Idle();
}

inline void LoseFocus(platform::headless::HeadlessBackend& backend) {
  backend.Window().LoseFocus();
  backend.Window().Idle();
}

inline void GainFocus(platform::headless::HeadlessBackend& backend) {
  backend.Window().GainFocus();
  backend.Window().Idle();
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    ResetGame();
    platform::SetSettingsRoot(folder_.Path() + "/settings");
    SetPackagePath(folder_.Path() + "/Data.pkg");
    entries_ = korvane_test::GamePackageEntries();
  }
  ~ShellTest() override {
    SetPackagePath("");
    audio::audioOut = audio::AudioOut{};
  }

  std::vector<pkg::PackageEntry>& Entries() { return entries_; }

  // Runs the program on a backend made with these options; script plays the message loop and
  // the program is closed after it, as at the end of a headless script. The exit code.
  int Run(const std::function<void(platform::headless::HeadlessBackend&)>& script,
          platform::headless::HeadlessOptions options = {}) {
    if (!entries_.empty()) korvane_test::WritePackage(folder_.Path() + "/Data.pkg", entries_);
    platform::headless::HeadlessBackend backend(options);
    backend_ = &backend;
    auto& window = backend.Window();
    window.SetMessageLoop([&] {
      script(backend);
      if (!window.Ended()) window.Close();
      return window.QuitCode();
    });
    ::testing::internal::CaptureStderr();
    const int code = app::GameEntry(1);
    messages_ = ::testing::internal::GetCapturedStderr();
    backend_ = nullptr;
    return code;
  }

  const std::string& Messages() const { return messages_; }
  const std::string& Folder() const { return folder_.Path(); }

 private:
  korvane_test::TempFolder folder_;
  std::vector<pkg::PackageEntry> entries_;
  platform::headless::HeadlessBackend* backend_ = nullptr;
  std::string messages_;
};

}  // namespace shell_test

// SPDX-License-Identifier: MIT
// F12: a picture of the frame into the pictures folder, told of in the title.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/printable.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_display.h"

namespace platform::sdl {

std::string SdlWindow::SaveScreenshot() {
  if (display_ == nullptr || window_ == nullptr) return {};
  const std::string folder = PicturesFolder([](const char* name) { return std::getenv(name); });
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The folder is found once, and the free name and the picture go into that very folder.
  Folder pictures;
  const bool opened = pictures.Make(folder.empty() ? "." : folder).empty();
  const std::string name =
      opened ? FreeScreenshotName(pictures, ScreenshotName(local)) : ScreenshotName(local);
  const std::string path = pictures.PathOf(name);
  const bool saved = opened && display_->WritePng(pictures, name, display_->Scale());
  if (saved) {
    ShowTitleNotice("saved " + name);
    std::printf("korvane: saved %s\n", Printable(path).c_str());
    std::fflush(stdout);
  } else {
    ShowTitleNotice("could not save " + name);
    std::fprintf(stderr, "korvane: cannot write %s\n", Printable(path).c_str());
  }
  return saved ? path : std::string();
}

void SdlWindow::ShowTitleNotice(const std::string& notice) {
  SDL_SetWindowTitle(window_.get(), (title_ + " \u2014 " + notice).c_str());
  titleRestoreAt_ = virtual_time::LoopClock::RealNowMs() + kTitleNoticeMs;
}

}  // namespace platform::sdl

// SPDX-License-Identifier: MIT
#pragma once
// Pictures of the game saved from the window: the frame blown up by a whole factor with nearest
// pixels, named for the moment, in the user's pictures folder.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace platform::sdl {

// 5-6-5 pixels, row by row, as 8-bit RGB bytes of (width * scale) x (height * scale), each
// pixel a scale x scale square.
std::vector<uint8_t> ScaledRgb(const uint16_t* pixels, int width, int height, int scale);

// "korvane-YYYYMMDD-HHMMSS.png"
std::string ScreenshotName(const std::tm& when);

// Where a picture of that name goes in folder (the current folder when empty): the name as it
// is, or with "-2", "-3", ... before its extension when one of that name is there already, so
// that two pictures in one second both stay.
std::string FreeScreenshotPath(const std::string& folder, const std::string& name);
// The same, as a name in a folder held open.
std::string FreeScreenshotName(const Folder& folder, const std::string& name);

// The pictures folder a user-dirs.dirs text names (XDG_PICTURES_DIR="$HOME/Pictures"), with
// $HOME put in; none when the text names none, or a relative one.
std::optional<std::string> PicturesDirFromUserDirs(const std::string& text,
                                                   const std::string& home);

// $XDG_PICTURES_DIR, else what ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs names, else
// ~/Pictures. The environment is read through env (getenv in the program). Empty when there
// is no home to start from.
std::string PicturesFolder(const std::function<const char*(const char*)>& env);

// Writes the frame scaled as a PNG at path, making the folder if it is missing.
[[nodiscard]] bool WriteScreenshot(const std::string& path, const uint16_t* pixels, int width,
                                   int height, int scale);
// The same, as name in a folder held open.
[[nodiscard]] bool WriteScreenshot(const Folder& folder, const std::string& name,
                                   const uint16_t* pixels, int width, int height, int scale);

}  // namespace platform::sdl

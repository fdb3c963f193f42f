// SPDX-License-Identifier: MIT
#pragma once
// Where the 240 x 320 frame sits in a window of any size: the largest whole multiple that fits,
// centred between black bars, and the way back from a window point to a frame pixel.
#include <cstdint>

#include "platform/display.h"
#include "platform/window.h"

namespace platform::sdl {

struct FrameRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const FrameRect&) const = default;
};

struct FramePoint {
  uint16_t x = 0;
  uint16_t y = 0;
  bool operator==(const FramePoint&) const = default;
};

// The frame's rectangle in an output of this many pixels. An output smaller than the frame
// gets it shrunk to fit, keeping its shape.
FrameRect LetterboxRect(int outputWidth, int outputHeight);

// The frame pixel under a window point. The window's size is in the units of its events, the
// output's in pixels; they differ on high-density screens. A point on a bar or outside the
// window goes to the nearest edge pixel.
FramePoint WindowToFrame(double x, double y, int windowWidth, int windowHeight, int outputWidth,
                         int outputHeight);

// The pen's point for a window point once pressed: the frame pixel under it on the picture,
// and off it (on a bar or outside the window) one pixel beyond the frame's edge on each side it
// passed, as platform/window.h says.
FramePoint WindowToPen(double x, double y, int windowWidth, int windowHeight, int outputWidth,
                       int outputHeight);

// Whether a window point lies on the picture rather than on a bar or outside the window: a
// pen-down anywhere else is not the game's.
bool OnFrame(double x, double y, int windowWidth, int windowHeight, int outputWidth,
             int outputHeight);

// The window's size in the units of its events and its output's in pixels (they differ on
// high-density screens), both as far as the screen really shows them.
struct ShownSizes {
  int windowWidth = 0;
  int windowHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  bool operator==(const ShownSizes&) const = default;
};

// What the picture is laid out for, from SDL's idea of the window's size and its output's, and
// the size the window system gives the window. A window that never took the size SDL gave it
// (full screen with no window manager) counts at the size it kept; one the window manager has
// just enlarged counts at SDL's size, all SDL draws into, until SDL hears of the new one.
ShownSizes ShownPart(int windowWidth, int windowHeight, int outputWidth, int outputHeight,
                     int shownWidth, int shownHeight);

// The largest whole scale, at most wanted, whose window fits in the given space.
int FittingScale(int wanted, int spaceWidth, int spaceHeight);

// The largest scale the window opens at by itself.
constexpr int kLargestStartingScale = 4;
// Room left in the usable screen for the window's frame and title bar.
constexpr int kDecorationWidth = 16;
constexpr int kDecorationHeight = 48;

// The scale the window opens at: the largest whose window and its decorations fit in the usable
// screen, at most the one asked for, or at most 4 when none (0) was asked for.
int StartingScale(int asked, int usableWidth, int usableHeight);

}  // namespace platform::sdl

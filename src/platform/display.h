// SPDX-License-Identifier: MIT
#pragma once
// The display role: a piece of display memory addressed by a start address and two signed
// pitches, with a begin and an end around every copy.
#include <cstdint>

namespace platform {

// The one screen the game is drawn for; every backend's display has this size.
constexpr int kFrameWidth = 240;
constexpr int kFrameHeight = 320;

constexpr uint32_t kFormat565 = 0x80;  // format flag: pixels are 5-6-5, else 5-5-5

struct DisplayProperties {
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t xPitch = 0;  // bytes from a pixel to its right-hand neighbour
  int32_t yPitch = 0;  // bytes from a pixel to the one below it
  uint32_t bitsPerPixel = 0;
  uint32_t formatFlags = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  [[nodiscard]] virtual bool Open() = 0;  // full-screen; false when the display cannot be had
  virtual DisplayProperties Properties() const = 0;
  // Address of the pixel the frame shows at (0, 0), or nullptr when it cannot be drawn on now.
  virtual uint16_t* BeginDraw() = 0;
  virtual void EndDraw() = 0;
  // Ends a draw that wrote only into count rows from row first (none when count is 0), rows as
  // the draw stepped them by the yPitch of Properties. A display that finds what changed by
  // comparing its memory with what it shows may compare only those; by default it is any end
  // of a draw.
  virtual void EndDrawRows(int first, int count) {
    static_cast<void>(first);
    static_cast<void>(count);
    EndDraw();
  }
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  virtual void Close() = 0;
};

// The backend installs its display at start-up; the game reaches it only through here.
Display& GetDisplay();
void SetDisplay(Display* display);

}  // namespace platform

// SPDX-License-Identifier: MIT
#pragma once
// The display on SDL: the frame (frame_display.h), shown whole-number scaled between black bars
// at the end-draw that changed it. Where SDL's software renderer draws into
// the window's own memory, the changed pixels are widened and scaled straight into it;
// otherwise the changed rows are uploaded to a streaming texture and copied by the renderer.
#include <array>
#include <cstdint>
#include <string>

#include "platform/folder.h"
#include "platform/frame_display.h"
#include "platform/sdl/sdl_layout.h"
#include "platform/sdl/sdl_owners.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class SdlWindow;

class SdlDisplay : public FrameDisplay {
 public:
  // Closed by the window when it is destroyed, as its texture belongs to the window's renderer.
  explicit SdlDisplay(SdlWindow& window) : window_(window) {}
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // Fails before the window exists.
  bool Open() override;
  // The frame while the window has its texture: a suspended window is drawn on as well.
  uint16_t* BeginDraw() override { return IsOpen() ? Frame() : nullptr; }
  void Close() override;

  // Shows the buffer again, all of it, as after an expose or a change of size.
  void Present();
  // Draws the frame and its bars into the renderer without showing them; false when closed.
  [[nodiscard]] bool Render();
  // The whole-number factor the frame is shown at now (at least 1), in output pixels.
  int Scale() const;
  // The buffer as an 8-bit RGB PNG, each pixel a scale x scale square.
  [[nodiscard]] bool WritePng(const std::string& path, int scale = 1) const;
  [[nodiscard]] bool WritePng(const Folder& folder, const std::string& name, int scale) const;

  uint64_t PresentCount() const { return presentCount_; }

 private:
  SdlWindow& window_;
  // False when the texture could not take them; the rows count as not shown.
  bool Upload(Rows rows);
  bool ShowRows(Rows rows) override;
  void MakeWidening();
  // Redraws only these rows, where the renderer keeps its picture; else the whole window.
  void PresentRows(Rows rows);
  // Widens and scales these rows straight into the window's own memory and shows only them,
  // leaving the texture behind until a whole redraw; false where the window is not such memory.
  bool DrawRowsIntoWindow(Rows rows);

  SdlTexturePtr texture_;
  bool textureBehind_ = false;  // rows went straight to the window since the last upload
  bool keepsPicture_ = false;
  bool wide_ = false;  // the texture holds 0x00RRGGBB, widened from the buffer here
  struct Widening {
    std::array<uint32_t, 32> red;
    std::array<uint32_t, 64> green;
    std::array<uint32_t, 32> blue;
  } widening_{};
  uint64_t presentCount_ = 0;
};

}  // namespace platform::sdl

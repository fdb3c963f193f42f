// SPDX-License-Identifier: MIT
#pragma once
// The display on virtual time: display memory in this process, laid out by whatever pitches
// and pixel format a test or the command line asks for, so that the game's presents can be
// checked against every layout a device may have.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/folder.h"

namespace platform::headless {

struct DisplayLayout {
  uint32_t width = kFrameWidth;
  uint32_t height = kFrameHeight;
  int32_t xPitch = 2;
  int32_t yPitch = kFrameWidth * 2;
  uint32_t bitsPerPixel = 16;
  uint32_t formatFlags = kFormat565;  // without kFormat565 the pixels are 5-5-5
  bool hasMemory = true;              // false: BeginDraw gives nullptr
  bool opens = true;                  // false: Open fails
};

class HeadlessDisplay : public Display {
 public:
  explicit HeadlessDisplay(const DisplayLayout& layout = {});

  bool Open() override;
  DisplayProperties Properties() const override;
  uint16_t* BeginDraw() override;
  void EndDraw() override;
  void Suspend() override;
  void Resume() override;
  void Close() override;

  // Lays the memory out afresh (all black), keeping the counters.
  void SetLayout(const DisplayLayout& layout);
  const DisplayLayout& Layout() const { return layout_; }
  void SetHasMemory(bool hasMemory) { layout_.hasMemory = hasMemory; }

  // Frame pixel (x, y) as display memory holds it, reached through the pitches; x < width and
  // y < height.
  uint16_t Pixel(uint32_t x, uint32_t y) const;
  void SetPixel(uint32_t x, uint32_t y, uint16_t value);
  void Fill(uint16_t value);
  // The whole allocation and where pixel (0, 0) lies in it, for tests of the addressing.
  const std::vector<uint16_t>& Memory() const { return memory_; }
  size_t OriginIndex() const { return origin_; }

  // What the display shows, as an 8-bit RGB PNG of width x height, written safely
  // (platform/output_file.h); empty, or the fault.
  [[nodiscard]] std::string WritePng(const std::string& path) const;
  // The same, as name in a folder held open.
  [[nodiscard]] std::string WritePng(const Folder& folder, const std::string& name) const;

  bool IsOpen() const { return open_; }
  bool IsSuspended() const { return suspended_; }
  bool InDraw() const { return inDraw_; }
  uint32_t BeginCount() const { return beginCount_; }      // BeginDraw calls that gave memory
  uint32_t RefusedCount() const { return refusedCount_; }  // BeginDraw calls that gave none
  uint32_t EndCount() const { return endCount_; }
  uint32_t SuspendCount() const { return suspendCount_; }
  uint32_t ResumeCount() const { return resumeCount_; }

 private:
  std::ptrdiff_t Offset(uint32_t x, uint32_t y) const;

  uint32_t beginCount_ = 0;
  uint32_t refusedCount_ = 0;
  uint32_t endCount_ = 0;
  uint32_t suspendCount_ = 0;
  uint32_t resumeCount_ = 0;
  DisplayLayout layout_;
  std::vector<uint16_t> memory_;
  size_t origin_ = 0;
  bool open_ = false;
  bool suspended_ = false;
  bool inDraw_ = false;
};

}  // namespace platform::headless

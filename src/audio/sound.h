// SPDX-License-Identifier: MIT
#pragma once
// Sound clips held whole in memory, the RIFF/WAVE reader that finds their format and data, and
// the opening of the single wave-output device with a clip's format.
#include <cstdint>
#include <memory>
#include <string>

#include "package/package.h"
#include "platform/wave_out.h"

namespace audio {

constexpr uint32_t kEmbeddedClipId = 101;
constexpr const char* kMissingClipCaption = "File I/O Error";
constexpr const char* kMissingClipText =
    "Unable to find the data file.  Please re-install Korvane.";

// Where the missing-clip message goes: the window's message box, unless a test puts its own here.
using MessageBoxFn = void (*)(const std::string& caption, const std::string& text);
void WindowMessageBox(const std::string& caption, const std::string& text);
extern MessageBoxFn messageBox;

// Reads a clip's format and data from a package entry, or from the embedded clip.
class WaveFile {
 public:
  virtual ~WaveFile() = default;  // releases nothing: neither entry nor resource is owned

  Package* package = nullptr;
  const uint8_t* module = nullptr;  // start of the embedded clip (resource path only)
  uint32_t entry = 0;               // package entry; 0 for the embedded clip
  const uint8_t* cursor = nullptr;  // position in the embedded clip
  const uint8_t* resourceEnd = nullptr;
  uint32_t dataSize = 0;
  platform::WaveFormat waveFormat{};
};

struct Sound {
  Sound();   // empty, and pushed at the head of the live-sound list
  // Frees its buffers and clones; the first loaded Sound destroyed also destroys
  // referenceSound, which resets and closes the device (audio_out.cpp).
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  Sound* next = nullptr;
  uint8_t loaded = 0;
  uint8_t isClone = 0;
  std::unique_ptr<uint8_t[]> clip;
  // The clip repeated for a note's length, when the header plays that rather than the clip.
  std::unique_ptr<uint8_t[]> noteBuffer;
  uint32_t deviceIndex = 0;
  uint32_t clipBytes = 0;
  uint32_t priority = 0;
  platform::WaveHeader header{};
  WaveFile source;
  std::unique_ptr<Sound> clone;
  platform::WaveFormat* format = nullptr;
};

// name nullptr stands for the embedded clip. 1 when located, 0 when missing.
[[nodiscard]] uint32_t OpenWave(WaveFile* wave, Package* package, const char* name);
uint32_t ReadWaveData(WaveFile* wave, uint8_t* destination, uint32_t count);
// The data bytes the clip can still supply from where its reader stands.
uint32_t WaveDataAvailable(const WaveFile* wave);
// 0 on success; 1 for a missing clip (after its message box), short data or no memory; else
// the device-open error.
[[nodiscard]] uint32_t LoadSound(Sound* sound, Package* package, const char* name,
                                 uint32_t priority);
[[nodiscard]] uint32_t OpenDevice(Sound* sound);

}  // namespace audio

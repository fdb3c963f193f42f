// SPDX-License-Identifier: MIT
// Loading clips into Sounds, and opening the wave device with a clip's format.
#include "audio/sound.h"


#include "audio/audio_out.h"
#include "platform/make_or_null.h"
#include "platform/window.h"

namespace audio {

void WindowMessageBox(const std::string& caption, const std::string& text) {
  platform::GetWindow().MessageBox(caption, text);
}

MessageBoxFn messageBox = &WindowMessageBox;

Sound::Sound() {
  next = audioOut.soundList;
  audioOut.soundList = this;
}

uint32_t OpenDevice(Sound* sound) {
  platform::WaveOut& waveOut = platform::GetWaveOut();
  uint32_t result = 0;
  for (sound->deviceIndex = 0; sound->deviceIndex < waveOut.DeviceCount();
       ++sound->deviceIndex) {
    platform::WaveHandle handle = nullptr;
    result = waveOut.Open(&handle, sound->deviceIndex, sound->format, &WaveOutCallback, 0);
    if (result == 0) {
      audioOut.device = handle;
      return 0;
    }
  }
  return result;
}

uint32_t LoadSound(Sound* sound, Package* package, const char* name, uint32_t priority) {
  sound->priority = priority;
  audioOut.package = package;
  if (audioOut.referenceSound == nullptr) {
    audioOut.referenceSound = platform::MakeOrNull<Sound>();
    if (audioOut.referenceSound == nullptr) return 1;
    // Opens the device with the embedded clip's format, since nothing has opened it yet; if that
    // fails, this sound's own load below opens it with its format.
    static_cast<void>(LoadSound(audioOut.referenceSound.get(), package, nullptr, 0));
  }
  if (OpenWave(&sound->source, package, name) == 0) {
    messageBox(kMissingClipCaption, kMissingClipText);
    return 1;
  }
  // A "data" chunk that claims more than the entry holds fails here as short data, before a
  // huge allocation could be tried.
  const uint32_t size = sound->source.dataSize;
  if (size > WaveDataAvailable(&sound->source)) return 1;
  sound->clip.reset();
  sound->clip = platform::MakeOrNull<uint8_t[]>(size);
  if (sound->clip == nullptr) return 1;
  sound->clipBytes = size;
  sound->format = &sound->source.waveFormat;
  if (audioOut.device.load() == nullptr) {
    const uint32_t result = OpenDevice(sound);
    if (result != 0) return result;
  }
  if (ReadWaveData(&sound->source, sound->clip.get(), sound->clipBytes) != sound->clipBytes) return 1;
  sound->loaded = 1;
  return 0;
}

}  // namespace audio

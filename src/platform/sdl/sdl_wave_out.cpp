// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_wave_out.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace platform::sdl {
namespace {

// 256 frames at 11025 Hz is 23 ms, so a written buffer starts sounding well within 50 ms.
constexpr Uint16 kCallbackFrames = 256;

}  // namespace

SdlWaveOut::SdlWaveOut() { audioReady_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }

SdlWaveOut::~SdlWaveOut() {
  // The device goes before the subsystem, and before the members that Fill uses on the audio
  // thread.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audioReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint32_t SdlWaveOut::DeviceCount() {
  if (!audioReady_) return 0;
  const int count = SDL_GetNumAudioDevices(0);
  // -1: SDL cannot list the outputs, but the default one may still be there.
  return count < 0 ? 1 : static_cast<uint32_t>(count);
}

uint32_t SdlWaveOut::Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                          WaveCallback callback, uintptr_t instance) {
  if (device >= DeviceCount()) return kWaveBadDeviceId;
  if (handle == nullptr || format == nullptr) return kWaveInvalidParam;
  {
    std::lock_guard lock(mutex_);
    if (device_ != 0) return kWaveAllocated;
  }
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(format->samplesPerSec);
  want.channels = static_cast<Uint8>(format->channels);
  want.samples = kCallbackFrames;
  want.callback = &SdlWaveOut::Fill;
  want.userdata = this;
  if (format->formatTag != 1 || want.freq <= 0 || format->channels == 0 ||
      format->channels > 8) {
    return kWaveBadFormat;
  }
  if (format->bitsPerSample == 16) {
    want.format = AUDIO_S16LSB;
  } else if (format->bitsPerSample == 8) {
    want.format = AUDIO_U8;
  } else {
    return kWaveBadFormat;
  }
  const char* name = device == 0 ? nullptr : SDL_GetAudioDeviceName(static_cast<int>(device), 0);
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format to whatever the sound card wants.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
  if (id == 0) return kWaveNoDriver;
  {
    std::lock_guard lock(mutex_);
    device_ = id;
    Listen(callback, instance);
    silence_ = have.silence;
    queue_.clear();
    headOffset_ = 0;
  }
  *handle = this;
  Tell(kWomOpen);
  SDL_PauseAudioDevice(id, 0);
  return kWaveNoError;
}

uint32_t SdlWaveOut::EndAll() {
  while (!queue_.empty()) {
    WaveHeader* header = queue_.front();
    queue_.pop_front();
    Finish(header);
  }
  headOffset_ = 0;
  return kWaveNoError;
}

uint32_t SdlWaveOut::Close(WaveHandle handle) {
  SDL_AudioDeviceID id = 0;
  {
    std::lock_guard lock(mutex_);
    if (const uint32_t refused = CloseRefusal(handle, queue_.empty())) return refused;
    id = device_;
    device_ = 0;
  }
  // A paused callback holds SDL's lock of the device, which closing takes.
  written_.notify_one();
  // Not under the lock: closing waits for the audio thread, which may be waiting for it.
  SDL_CloseAudioDevice(id);
  Tell(kWomClose);
  return kWaveNoError;
}

void SdlWaveOut::Fill(void* self, uint8_t* stream, int length) {
  static_cast<SdlWaveOut*>(self)->FillStream(stream, static_cast<uint32_t>(std::max(length, 0)));
}

bool SdlWaveOut::Paused() {
  std::lock_guard lock(mutex_);
  return paused_;
}

void SdlWaveOut::FillStream(uint8_t* stream, uint32_t length) {
  std::unique_lock lock(mutex_);
  // Only between periods: a period that ran out of buffers is ended with silence, as it is heard.
  paused_ = true;
  written_.wait(lock, [this] { return !queue_.empty() || device_ == 0; });
  paused_ = false;
  while (length > 0 || (!queue_.empty() && queue_.front()->bufferLength == headOffset_)) {
    if (queue_.empty()) {
      std::memset(stream, silence_, length);
      return;
    }
    WaveHeader* head = queue_.front();
    const uint32_t take = std::min(length, head->bufferLength - headOffset_);
    if (take > 0) {
      if (SoundMuted()) {
        std::memset(stream, silence_, take);
      } else {
        std::memcpy(stream, head->data + headOffset_, take);
      }
      stream += take;
      length -= take;
      headOffset_ += take;
    }
    if (headOffset_ == head->bufferLength) {
      queue_.pop_front();
      headOffset_ = 0;
      Finish(head);
    }
  }
}

}  // namespace platform::sdl

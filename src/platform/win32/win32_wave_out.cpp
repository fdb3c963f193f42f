// SPDX-License-Identifier: MIT
#include "platform/win32/win32_wave_out.h"

#include <cstring>

namespace platform::win32 {

// Plays the buffers through waveOut, keeping one system header for each of the game's. Open comes
// first, then a header is prepared, queued and, once Done has marked it, unprepared. Close ends
// whatever is still queued and drops all the headers.
Win32WaveOut::~Win32WaveOut() {
  // Open hands out this object as the handle, so that is what Close is given.
  if (device_ != nullptr) Close(this);
}

// Runs on the system's thread, where calling waveOut functions can deadlock. Close also holds
// mutex_ while its reset sends headers back through here, so this must not wait for that lock.
void CALLBACK Win32WaveOut::Done(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR) {
  if (message != WOM_DONE) return;
  // Only the flags change here: the paced device takes the copy back once it is not queued.
  auto* system = reinterpret_cast<WAVEHDR*>(param1);
  // PrepareOnDevice stored the game's header in dwUser.
  auto* header = reinterpret_cast<WaveHeader*>(system->dwUser);
  ChangeFlags(header, kWhdrDone, kWhdrInQueue);
}

uint32_t Win32WaveOut::Open(WaveHandle* handle, uint32_t, const WaveFormat* format, WaveCallback,
                            uintptr_t) {
  if (handle == nullptr || format == nullptr) return kWaveInvalidParam;
  std::lock_guard lock(mutex_);
  if (device_ != nullptr) return kWaveAllocated;
  WAVEFORMATEX wave{};
  wave.wFormatTag = format->formatTag;
  wave.nChannels = format->channels;
  wave.nSamplesPerSec = format->samplesPerSec;
  wave.nAvgBytesPerSec = format->avgBytesPerSec;
  wave.nBlockAlign = format->blockAlign;
  wave.wBitsPerSample = format->bitsPerSample;
  const MMRESULT result = waveOutOpen(&device_, WAVE_MAPPER, &wave, reinterpret_cast<DWORD_PTR>(Done),
                                      0, CALLBACK_FUNCTION);
  if (result != MMSYSERR_NOERROR) {
    // A null device_ is what marks the device as closed for Open, DeviceOpen and the destructor,
    // so a failed open must leave it null.
    device_ = nullptr;
    return result;
  }
  *handle = this;
  return kWaveNoError;
}

uint32_t Win32WaveOut::PrepareOnDevice(WaveHeader* header) {
  // The system keeps this header's address while it is prepared. A map's entries stay put when
  // others come or go; a container that moves its elements would break that.
  WAVEHDR& system = headers_[header];
  system = WAVEHDR{};
  system.lpData = reinterpret_cast<LPSTR>(header->data);
  system.dwBufferLength = header->bufferLength;
  system.dwUser = reinterpret_cast<DWORD_PTR>(header);
  const MMRESULT result = waveOutPrepareHeader(device_, &system, sizeof system);
  // With the entry gone, Enqueue reports the header as unprepared.
  if (result != MMSYSERR_NOERROR) headers_.erase(header);
  return result;
}

uint32_t Win32WaveOut::UnprepareOnDevice(WaveHeader* header) {
  const auto found = headers_.find(header);
  // A header with no entry has nothing to undo, so this counts as success.
  if (found == headers_.end()) return kWaveNoError;
  const MMRESULT result = waveOutUnprepareHeader(device_, &found->second, sizeof(WAVEHDR));
  // On failure, as when the buffer is still playing, the entry stays because the system may still
  // be using it.
  if (result == MMSYSERR_NOERROR) headers_.erase(found);
  return result;
}

uint32_t Win32WaveOut::Enqueue(WaveHeader* header) {
  const auto found = headers_.find(header);
  if (found == headers_.end()) return kWaveUnprepared;
  // The paced device hands over its own copy, so a muted one is silenced in place; it still
  // plays, to the same pace.
  if (SoundMuted() && header->data != nullptr) std::memset(header->data, 0, header->bufferLength);
  return waveOutWrite(device_, &found->second, sizeof(WAVEHDR));
}

uint32_t Win32WaveOut::Close(WaveHandle handle) {
  std::lock_guard lock(mutex_);
  if (!Valid(handle)) return kWaveInvalidHandle;
  // The reset must come first: a queued header cannot be unprepared, and the device does not close
  // while buffers are queued.
  waveOutReset(device_);
  for (auto& [header, system] : headers_) {
    waveOutUnprepareHeader(device_, &system, sizeof system);
    // Reset has brought every header back, so none is still queued.
    static_cast<void>(UnprepareHeader(header));
  }
  headers_.clear();
  const MMRESULT result = waveOutClose(device_);
  device_ = nullptr;
  return result;
}

}  // namespace platform::win32

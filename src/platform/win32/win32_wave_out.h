// SPDX-License-Identifier: MIT
#pragma once
// The sound card on Win32: waveOut on the wave mapper, in the format the game opens it with.
// It is the paced device's sink (PacedWaveOut): the game's own buffers finish on the game's
// clock, and their copies are written here; a header is marked done by the system's callback
// thread, which is all the paced device looks at. The guards are the WaveDevice's.
#include <windows.h>
#include <mmsystem.h>

#include <map>

#include "platform/wave_device.h"

namespace platform::win32 {

class Win32WaveOut final : public WaveDevice {
 public:
  Win32WaveOut() = default;
  ~Win32WaveOut() override;
  Win32WaveOut(const Win32WaveOut&) = delete;
  Win32WaveOut& operator=(const Win32WaveOut&) = delete;

  uint32_t DeviceCount() override { return waveOutGetNumDevs(); }
  uint32_t Open(WaveHandle* handle, uint32_t device, const WaveFormat* format,
                WaveCallback callback, uintptr_t instance) override;
  uint32_t Close(WaveHandle handle) override;

 private:
  static void CALLBACK Done(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                            DWORD_PTR param2);

  bool DeviceOpen() const override { return device_ != nullptr; }
  uint32_t Enqueue(WaveHeader* header) override;
  // Every queued header comes back through the callback, marked done, before this returns.
  uint32_t EndAll() override { return waveOutReset(device_); }
  uint32_t PrepareOnDevice(WaveHeader* header) override;
  uint32_t UnprepareOnDevice(WaveHeader* header) override;

  HWAVEOUT device_ = nullptr;
  // The system's header for each of the game's, which it points back to.
  std::map<WaveHeader*, WAVEHDR> headers_;
};

}  // namespace platform::win32

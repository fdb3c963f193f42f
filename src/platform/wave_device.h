// SPDX-License-Identifier: MIT
#pragma once
// The guards every wave device keeps, whatever plays its buffers: a call on a handle that is not
// the open device's is refused, a header is prepared before it is written and queued once, a
// reset finishes whatever is queued, and a device with buffers queued does not close. A device
// says whether it is open and what preparing, queuing and ending a buffer mean for it; all of
// it runs under one lock, which the device's own thread (if any) shares.
#include <cstdint>
#include <mutex>

#include "platform/wave_out.h"

namespace platform {

class WaveDevice : public WaveOut {
 public:
  uint32_t Prepare(WaveHandle handle, WaveHeader* header) final;
  uint32_t Unprepare(WaveHandle handle, WaveHeader* header) final;
  uint32_t Write(WaveHandle handle, WaveHeader* header) final;
  uint32_t Reset(WaveHandle handle) final;

 protected:
  // These are called with mutex_ held; a failure a device reports is the call's answer.
  virtual bool DeviceOpen() const = 0;
  // Takes a header that has just been marked queued; on a failure it is marked done again.
  virtual uint32_t Enqueue(WaveHeader* header) = 0;
  // Finishes every queued buffer at once, as a reset does.
  virtual uint32_t EndAll() = 0;
  // The system's own part of preparing a header, and of taking it back once it is not queued,
  // for a device whose system has one.
  virtual uint32_t PrepareOnDevice(WaveHeader*) { return kWaveNoError; }
  virtual uint32_t UnprepareOnDevice(WaveHeader*) { return kWaveNoError; }

  bool Valid(WaveHandle handle) const { return DeviceOpen() && handle == this; }
  // What stops the device closing now (a handle not its own, buffers still queued), or
  // kWaveNoError. With mutex_ held.
  uint32_t CloseRefusal(WaveHandle handle, bool queueEmpty) const;

  // Who hears of the device's opening, closing and finished buffers.
  void Listen(WaveCallback callback, uintptr_t instance) {
    callback_ = callback;
    instance_ = instance;
  }
  void Tell(uint32_t message, uintptr_t param = 0) {
    if (callback_) callback_(this, message, instance_, param, 0);
  }
  // A buffer played to its end (or cut by a reset): done, out of the queue, and reported.
  void Finish(WaveHeader* header) {
    ChangeFlags(header, kWhdrDone, kWhdrInQueue);
    Tell(kWomDone, reinterpret_cast<uintptr_t>(header));
  }

  std::mutex mutex_;

 private:
  WaveCallback callback_ = nullptr;
  uintptr_t instance_ = 0;
};

}  // namespace platform

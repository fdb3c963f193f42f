// SPDX-License-Identifier: MIT
#pragma once
// Timers and the tick count. Timer procedures always run on the UI thread.
#include <cstdint>

namespace platform {

using TimerProc = void (*)(void* window, uint32_t message, uint32_t timerId, uint32_t time);

class Timers {
 public:
  virtual ~Timers() = default;
  // Starts timer id, or restarts it with a new period if it runs already.
  virtual void Set(uint32_t id, uint32_t periodMs, TimerProc procedure) = 0;
  virtual void Kill(uint32_t id) = 0;
  // Milliseconds since an arbitrary start, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
};

Timers& GetTimers();
void SetTimers(Timers* timers);

inline uint32_t GetTickCount() { return GetTimers().TickCount(); }

}  // namespace platform

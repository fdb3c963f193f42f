#pragma once
// The real platform: SDL started, the window, its timers, the display and the wave device
// installed for as long as the backend lives, and SDL shut down after all of them.
#include <memory>
#include <string>

#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_timers.h"
#include "platform/sdl/sdl_wave_out.h"
#include "platform/sdl/sdl_window.h"

namespace platform::sdl {

// Starts SDL's video on construction and shuts all of SDL down on destruction; a member first
// in line, so that it outlives every device.
class SdlLibrary {
 public:
  SdlLibrary();
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }

 private:
  bool started_ = false;
  std::string error_;
};

class SdlBackend {
 public:
  explicit SdlBackend(const WindowOptions& options);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // False when SDL's video could not be started; nothing is installed then.
  bool Ready() const { return library_.Started(); }
  const std::string& Error() const { return library_.Error(); }

  SdlWindow& Window() { return window_; }
  SdlDisplay& Display() { return display_; }

 private:
  SdlLibrary library_;
  SdlTimers timers_;
  SdlWindow window_;
  SdlDisplay display_;
  std::unique_ptr<SdlWaveOut> waveOut_;
};

}  // namespace platform::sdl

// SPDX-License-Identifier: MIT
// The roles' contracts on the SDL backend with SDL's dummy video and sound drivers, its clock
// moved by the test rather than by real time.
#include <cstdlib>

#include "contract/role_contracts.h"
#include "platform/sdl/sdl_backend.h"
#include "support/temp_folder.h"

namespace {

struct DummyDrivers {
  DummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

struct SdlRoles {
  SdlRoles() {
    platform::SetSettingsRoot(store.Path());
    EXPECT_TRUE(backend.Ready()) << backend.Error();
  }
  ~SdlRoles() { platform::SetSettingsRoot(""); }
  void Pass(uint32_t ms) { backend.Clock().Clock().Advance(ms); }
  void Idle() { backend.Window().Idle(); }

  korvane_test::TempFolder store;
  DummyDrivers drivers;
  platform::sdl::SdlBackend backend{platform::sdl::WindowOptions{}};
};

}  // namespace

namespace contract {
KORVANE_ROLE_CONTRACTS(Sdl, SdlRoles);
}  // namespace contract

// SPDX-License-Identifier: MIT
// The roles' contracts on the headless backend, with the settings store in a folder of its own.
#include "contract/role_contracts.h"
#include "platform/headless/headless_backend.h"
#include "support/temp_folder.h"

namespace {

struct HeadlessRoles {
  HeadlessRoles() { platform::SetSettingsRoot(store.Path()); }
  ~HeadlessRoles() { platform::SetSettingsRoot(""); }
  void Pass(uint32_t ms) { backend.Wait(ms); }
  void Idle() { backend.Window().Idle(); }

  korvane_test::TempFolder store;
  platform::headless::HeadlessBackend backend;
};

}  // namespace

namespace contract {
KORVANE_ROLE_CONTRACTS(Headless, HeadlessRoles);
}  // namespace contract

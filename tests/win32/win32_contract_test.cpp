// SPDX-License-Identifier: MIT
// The roles' contracts on the Win32 backend, in a real window (under Wine on Xvfb in the
// tests), its clock moved by the test rather than by real time, and the settings store in a
// registry key of each test's own.
#include <string>

// Before windows.h, whose MessageBox macro would rename the window role's message box.
#include "contract/role_contracts.h"
#include "platform/win32/win32_backend.h"

namespace {

struct Win32Roles {
  Win32Roles() : root(FreshRoot()) { platform::SetSettingsRoot(root); }
  ~Win32Roles() {
    platform::SetSettingsRoot("");
    RegDeleteTreeW(HKEY_CURRENT_USER, std::wstring(root.begin(), root.end()).c_str());
  }
  void Pass(uint32_t ms) { backend.Clock().Clock().Advance(ms); }
  void Idle() { backend.Window().Idle(); }

  static std::string FreshRoot() {
    static int made = 0;
    return "Software\\KorvaneTests\\contract-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++made);
  }

  std::string root;
  platform::win32::Win32Backend backend{platform::win32::WindowOptions{}};
};

}  // namespace

namespace contract {
KORVANE_ROLE_CONTRACTS(Win32, Win32Roles);
}  // namespace contract

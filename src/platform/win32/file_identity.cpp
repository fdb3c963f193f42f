// SPDX-License-Identifier: MIT
// A file on Windows is told by the serial number of its volume and its index there, which
// every link and spelling of its path share.
#include <windows.h>

#include "platform/same_file.h"
#include "platform/win32/wide.h"

namespace platform {

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // Asking nothing of the file: a folder needs the backup flag, and a file another program
  // has open still gives its identity.
  HANDLE file = CreateFileW(win32::WidePath(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) |
                          info.nFileIndexLow};
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// A file on Windows is told by the serial number of its volume and its index there, which
// every link and spelling of its path share.
#include <io.h>
#include <windows.h>

#include "platform/folder.h"
#include "platform/same_file.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {

std::optional<FileIdentity> IdentifyHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) |
                          info.nFileIndexLow,
                      {}};
}

std::optional<FileIdentity> IdentifyPath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // Asking nothing of the file: a folder needs the backup flag, and a file another program
  // has open still gives its identity.
  HANDLE file = CreateFileW(win32::WidePath(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileIdentity> identity = IdentifyHandle(file);
  CloseHandle(file);
  return identity;
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) { return IdentifyPath(path); }

std::optional<FileIdentity> IdentifyOutput(const std::string& path) {
  if (auto there = IdentifyFile(path)) return there;
  if (BaseOf(path).empty()) return std::nullopt;
  std::optional<FileIdentity> identity = IdentifyPath(FolderOf(path));
  if (!identity) return std::nullopt;
  // Windows' names are the same whatever their case.
  std::wstring name = win32::Widen(BaseOf(path));
  CharUpperBuffW(name.data(), DWORD(name.size()));
  identity->name = win32::Narrow(name);
  return identity;
}

std::optional<FileIdentity> IdentifyIn(const Folder& folder, const std::string& name) {
  const std::string held = folder.IsOpen() ? win32::HeldPath(folder.Fd()) : std::string();
  if (held.empty() || name.empty()) return std::nullopt;
  return IdentifyPath(held + "\\" + name);
}

std::optional<FileIdentity> IdentifyDescriptor(int fd) {
  if (fd < 0) return std::nullopt;
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  // A pipe or a console is no file an output could be written over.
  if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK) return std::nullopt;
  return IdentifyHandle(file);
}

}  // namespace platform

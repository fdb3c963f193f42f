// SPDX-License-Identifier: MIT
// A folder held open on Windows: a handle to the folder opened without FILE_SHARE_DELETE, so
// that while a run writes into it the folder cannot be renamed away or removed and another put
// in its place. The handle's value is kept where POSIX keeps the descriptor.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/folder.h"
#include "platform/printable.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {

HANDLE AsHandle(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }
// Kernel handles keep to 32 bits on 64-bit Windows, so that they can be passed to 32-bit
// processes.
int AsFd(HANDLE handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

}  // namespace

Folder::Folder(Folder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

void Folder::Close() {
  if (fd_ >= 0) CloseHandle(AsHandle(fd_));
  fd_ = -1;
}

std::string Folder::Open(const std::string& path, bool followLinks) {
  Close();
  path_ = path;
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE handle =
      CreateFileW(win32::WidePath(path.empty() ? "." : path).c_str(), FILE_LIST_DIRECTORY,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return "cannot open " + Printable(path) + ": " + win32::ErrorText(error);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  std::string fault;
  if (!GetFileInformationByHandle(handle, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = ENOTDIR;
    fault = "cannot open " + Printable(path) + ": it is not a folder";
  } else if (!followLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    errno = ELOOP;
    fault = "cannot open " + Printable(path) + ": it is a symbolic link";
  }
  if (!fault.empty()) {
    CloseHandle(handle);
    return fault;
  }
  fd_ = AsFd(handle);
  return {};
}

std::string Folder::Make(const std::string& path) {
  Close();
  for (size_t end = 0; end != std::string::npos;) {
    end = path.find_first_of("/\\", end + 1);
    const std::string part = path.substr(0, end);
    if (part.empty() || part.back() == ':') continue;  // a drive's root
    if (!CreateDirectoryW(win32::WidePath(part).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return "cannot make " + Printable(path) + ": " + win32::ErrorText(GetLastError());
    }
  }
  return Open(path);
}

Folder Folder::Duplicate() const {
  Folder copy;
  copy.path_ = path_;
  HANDLE duplicate = nullptr;
  if (fd_ >= 0 && DuplicateHandle(GetCurrentProcess(), AsHandle(fd_), GetCurrentProcess(),
                                  &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    copy.fd_ = AsFd(duplicate);
  }
  return copy;
}

std::string Folder::PathOf(const std::string& name) const {
  if (path_.empty() || path_ == ".") return name;
  const char last = path_.back();
  return last == '/' || last == '\\' ? path_ + name : path_ + "/" + name;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// The bounded reads on Windows: the file is opened by its wide name and checked by its handle
// (a folder, a device or a pipe where a regular file must be is refused), then read through a
// C runtime descriptor, as the callers use one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/input_file.h"
#include "platform/printable.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {

std::string Fault(const std::string& name, const std::string& reason) {
  return "cannot read " + Printable(name) + ": " + reason;
}

std::string LimitText(size_t limit) {
  constexpr size_t kMiB = 1024 * 1024;
  if (limit >= kMiB && limit % kMiB == 0) return std::to_string(limit / kMiB) + " MiB";
  return std::to_string(limit) + " bytes";
}

// Empty, or the reason the file cannot be read; on success fd is open and size known (0 for
// what is not a disk file).
std::string OpenChecked(const std::string& path, const InputOptions& options, int* fd,
                        uint64_t* size) {
  *fd = -1;
  *size = 0;
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // so that a folder opens, to be told as one
  if (!options.followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE file = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return std::strerror(ENOENT);
    }
    return win32::ErrorText(error);
  }
  std::string fault;
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD type = GetFileType(file);
  if (type == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) != 0) {
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      fault = "it is a folder";
    } else if (!options.followLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      fault = "it is a symbolic link";
    } else {
      *size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
      if (*size > options.limit) fault = "it is larger than " + LimitText(options.limit);
    }
  } else if (type == FILE_TYPE_DISK) {
    fault = win32::ErrorText(GetLastError());
  } else if (options.regularOnly) {
    fault = type == FILE_TYPE_PIPE ? "it is a pipe, not a regular file"
                                   : "it is a device, not a regular file";
  }
  if (!fault.empty()) {
    CloseHandle(file);
    return fault;
  }
  *fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (*fd < 0) {
    CloseHandle(file);
    return std::strerror(errno);
  }
  return {};
}

}  // namespace

std::string ReadBounded(int fd, const std::string& name, size_t limit, std::string* bytes) {
  bytes->clear();
  char buffer[65536];
  for (;;) {
    const int got = _read(fd, buffer, sizeof buffer);
    if (got < 0) {
      const int error = errno;
      bytes->clear();
      return Fault(name, std::strerror(error));
    }
    if (got == 0) return {};
    if (bytes->size() + static_cast<size_t>(got) > limit) {
      bytes->clear();
      return Fault(name, "it is larger than " + LimitText(limit));
    }
    bytes->append(buffer, static_cast<size_t>(got));
  }
}

std::string ReadFileBounded(const std::string& path, const InputOptions& options,
                            std::string* bytes) {
  bytes->clear();
  int fd = -1;
  uint64_t size = 0;
  if (std::string reason = OpenChecked(path, options, &fd, &size); !reason.empty()) {
    return Fault(path, reason);
  }
  std::string fault = ReadBounded(fd, path, options.limit, bytes);
  _close(fd);
  return fault;
}

std::string OpenRegularFile(const std::string& path, const InputOptions& options, int* fd,
                            uint64_t* size) {
  InputOptions regular = options;
  regular.regularOnly = true;
  return OpenChecked(path, regular, fd, size);
}

int64_t ReadSome(int fd, void* data, size_t size, std::string* reason) {
  const int got = _read(fd, data, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
  if (got < 0) *reason = std::strerror(errno);
  return got;
}

void CloseInput(int fd) { _close(fd); }

std::optional<FileStamp> StampOf(int fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &info)) {
    return std::nullopt;
  }
  // Written times count tenths of a microsecond.
  const uint64_t ticks =
      (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  return FileStamp{(uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                   static_cast<int64_t>(ticks / 10000000),
                   static_cast<int64_t>(ticks % 10000000) * 100};
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// The safe writes on Windows: a new temporary file beside the target (CREATE_NEW, so nothing
// planted at its name is followed or truncated), flushed with FlushFileBuffers and moved over
// the target with MoveFileExW (replace, write-through). A target that is a folder, a device or
// a reparse point (a link or a junction) is refused. The folder is held open (folder.cpp) so
// that it cannot be swapped for another meanwhile. The bytes go through a C runtime descriptor
// over the file's handle, as elsewhere.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

// The temporary files not yet put in place, for a Ctrl+C to remove (stop_signals.cpp runs on
// the console's own thread, so a lock is enough here).
struct PendingOutputs {
  std::mutex lock;
  std::wstring paths[64];
};
PendingOutputs pending;

int RegisterPending(const std::wstring& path) {
  std::lock_guard<std::mutex> hold(pending.lock);
  for (int i = 0; i < 64; ++i) {
    if (pending.paths[i].empty()) {
      pending.paths[i] = path;
      return i;
    }
  }
  return -1;
}

void UnregisterPending(int slot) {
  if (slot < 0) return;
  std::lock_guard<std::mutex> hold(pending.lock);
  pending.paths[slot].clear();
}

// Standard output's first fault is told once, by the write that met it.
struct StandardOutputState {
  bool faultTold = false;
  bool binary = false;
};
StandardOutputState standardOutput;

std::string StandardOutputFault(int error) {
  standardOutput.faultTold = true;
  return std::string("cannot write standard output: ") + std::strerror(error);
}

// Lines end in a bare line feed, as on every other backend, so that state lines compare
// byte for byte.
void MakeStandardOutputBinary() {
  if (standardOutput.binary) return;
  standardOutput.binary = true;
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace

std::string TargetFault(const std::string& path) {
  HANDLE file = CreateFileW(win32::WidePath(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};  // nothing there, or nothing that opens
  std::string fault;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    fault = "it is a device";
  } else if (GetFileInformationByHandle(file, &info) != 0) {
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      fault = "it is a folder";
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // Replacing a link would change what it points at for every other program.
      fault = "it is a link";
    }
  }
  CloseHandle(file);
  return fault;
}

std::string TargetFault(int folderFd, const std::string& name) {
  const std::string folder = win32::HeldPath(folderFd);
  if (folder.empty()) return {};
  return TargetFault(folder + "\\" + name);
}

void RemovePendingOutputs() {
  std::lock_guard<std::mutex> hold(pending.lock);
  for (std::wstring& path : pending.paths) {
    if (!path.empty()) DeleteFileW(path.c_str());
    path.clear();
  }
}

std::string OutputFile::Fail(int error) { return Fail(error, std::strerror(error)); }

std::string OutputFile::Fail(int error, const std::string& reason) {
  if (fault_.empty()) {
    fault_ = "cannot write " + Printable(path_) + ": " + reason;
    faultErrno_ = error;
  }
  return fault_;
}

std::string OutputFile::Open(const std::string& path) {
  Discard();
  path_ = path;
  fault_.clear();
  faultErrno_ = 0;
  published_ = false;
  if (path.empty()) return Fail(ENOENT);
  Folder folder;
  if (!folder.Open(FolderOf(path)).empty()) return Fail(errno);
  return OpenIn(std::move(folder), BaseOf(path));
}

std::string OutputFile::Open(const Folder& folder, const std::string& name) {
  Discard();
  path_ = folder.PathOf(name);
  fault_.clear();
  faultErrno_ = 0;
  published_ = false;
  if (name.empty()) return Fail(ENOENT);
  Folder own = folder.Duplicate();
  if (!own.IsOpen()) return Fail(EBADF);
  return OpenIn(std::move(own), name);
}

std::string OutputFile::OpenIn(Folder folder, const std::string& name) {
  folder_ = std::move(folder);
  name_ = name;
  if (std::string kind = TargetFault(folder_.PathOf(name_)); !kind.empty()) {
    return Fail(EINVAL, kind);
  }
  // Hidden by its name and its attribute, and short enough to stay a legal name.
  const std::string stem = "." + name_.substr(0, 200) + ".";
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD error = ERROR_FILE_EXISTS;
  for (unsigned attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06lx",
                  (GetCurrentProcessId() * 7919ul + GetTickCount() + attempt * 104729ul) &
                      0xFFFFFFul);
    temporary_ = stem + suffix;
    file = CreateFileW(win32::WidePath(folder_.PathOf(temporary_)).c_str(),
                       GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                       CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  if (file == INVALID_HANDLE_VALUE) {
    temporary_.clear();
    return Fail(ErrnoOf(error), win32::ErrorText(error));
  }
  fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (fd_ < 0) {
    CloseHandle(file);
    DeleteFileW(win32::WidePath(folder_.PathOf(temporary_)).c_str());
    temporary_.clear();
    return Fail(EMFILE);
  }
  pendingSlot_ = RegisterPending(win32::WidePath(folder_.PathOf(temporary_)));
  return {};
}

std::string OutputFile::Write(const void* data, size_t size) {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    DWORD wrote = 0;
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
    if (!WriteFile(file, at, chunk, &wrote, nullptr)) {
      const DWORD error = GetLastError();
      return Fail(ErrnoOf(error), win32::ErrorText(error));
    }
    at += wrote;
    size -= wrote;
  }
  return {};
}

std::string OutputFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    // An explicit offset leaves the file's own position, as pwrite does.
    OVERLAPPED where{};
    where.Offset = DWORD(offset);
    where.OffsetHigh = DWORD(offset >> 32);
    DWORD wrote = 0;
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
    const LONGLONG before = _telli64(fd_);
    const bool ok = WriteFile(file, at, chunk, &wrote, &where) != 0;
    const DWORD error = GetLastError();
    LARGE_INTEGER back{};
    back.QuadPart = before;
    SetFilePointerEx(file, back, nullptr, FILE_BEGIN);
    if (!ok) return Fail(ErrnoOf(error), win32::ErrorText(error));
    at += wrote;
    offset += wrote;
    size -= wrote;
  }
  return {};
}

std::string OutputFile::Publish() {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  // A full disk can hold back its refusal until the data reaches it.
  if (!FlushFileBuffers(file)) {
    const DWORD error = GetLastError();
    return Fail(ErrnoOf(error), win32::ErrorText(error));
  }
  if (published_) return {};
  // Something may have been put at the target since the file was opened.
  const std::wstring target = win32::WidePath(folder_.PathOf(name_));
  if (std::string kind = TargetFault(folder_.PathOf(name_)); !kind.empty()) {
    return Fail(EINVAL, kind);
  }
  if (!MoveFileExW(win32::WidePath(folder_.PathOf(temporary_)).c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    return Fail(ErrnoOf(error), win32::ErrorText(error));
  }
  published_ = true;
  UnregisterPending(pendingSlot_);
  pendingSlot_ = -1;
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  return {};
}

std::string OutputFile::Close() {
  if (fd_ < 0 && fault_.empty()) return {};
  // Each step keeps its fault in fault_, the first of them returned below.
  static_cast<void>(Publish());
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (_close(fd) != 0 && fault_.empty()) static_cast<void>(Fail(errno));
  }
  const std::string fault = fault_;
  Discard();
  return fault;
}

void OutputFile::Discard() {
  if (fd_ >= 0) {
    _close(fd_);
    fd_ = -1;
  }
  if (!published_ && !temporary_.empty()) {
    DeleteFileW(win32::WidePath(folder_.PathOf(temporary_)).c_str());
  }
  UnregisterPending(pendingSlot_);
  pendingSlot_ = -1;
  temporary_.clear();
  folder_.Close();
}

std::string WriteFileSafely(const std::string& path, const void* data, size_t size) {
  OutputFile file;
  if (std::string fault = file.Open(path); !fault.empty()) return fault;
  static_cast<void>(file.Write(data, size));  // a fault of the write is also Close's
  return file.Close();
}

std::string WriteFileSafely(const Folder& folder, const std::string& name, const void* data,
                            size_t size) {
  OutputFile file;
  if (std::string fault = file.Open(folder, name); !fault.empty()) return fault;
  static_cast<void>(file.Write(data, size));  // a fault of the write is also Close's
  return file.Close();
}

std::string WriteStandardOutput(std::string_view text) {
  if (standardOutput.faultTold) return std::string("cannot write standard output");
  MakeStandardOutputBinary();
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    return StandardOutputFault(errno);
  }
  if (std::fflush(stdout) != 0) return StandardOutputFault(errno);
  return {};
}

std::string CloseStandardOutput() {
  const bool flushed = std::fflush(stdout) == 0;
  if (standardOutput.faultTold || (flushed && std::ferror(stdout) == 0)) return {};
  return StandardOutputFault(flushed ? EIO : errno);
}

}  // namespace platform

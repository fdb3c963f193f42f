// SPDX-License-Identifier: MIT
// The file calls on Windows: files are made, flushed and moved by their wide names in the folder
// held open (folder.cpp, which keeps it from being swapped meanwhile); the temporary file is
// made with CREATE_NEW, so nothing planted at its name is followed or truncated, and hidden
// until MoveFileExW (replace, write-through) puts it in place. The bytes go through a C runtime
// descriptor over the file's handle, as the callers use one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// RtlGenRandom, on the types of windows.h.
#include <ntsecapi.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/file_calls.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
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

bool Failed(calls::Failure* failure, DWORD error = GetLastError()) {
  failure->error = ErrnoOf(error);
  failure->text = win32::ErrorText(error);
  return false;
}

// The same, for a call that gives a count or a descriptor.
int Lost(calls::Failure* failure, DWORD error = GetLastError()) {
  Failed(failure, error);
  return -1;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The temporary files not yet put in place, for a Ctrl+C to remove (stop_signals.cpp runs on
// the console's own thread, so a lock is enough here).
struct PendingOutputs {
  std::mutex lock;
  std::wstring paths[128];
  bool isFolder[128] = {};
};
PendingOutputs pending;

int RegisterPending(const std::wstring& path, bool isFolder = false) {
  std::lock_guard<std::mutex> hold(pending.lock);
  for (int i = 0; i < 128; ++i) {
    if (pending.paths[i].empty()) {
      pending.paths[i] = path;
      pending.isFolder[i] = isFolder;
      return i;
    }
  }
  return -1;
}

bool standardOutputBinary = false;

}  // namespace

void RemovePendingOutputs() {
  std::lock_guard<std::mutex> hold(pending.lock);
  // The files first, then the folders they were in.
  for (const bool folders : {false, true}) {
    for (int i = 0; i < 128; ++i) {
      std::wstring& path = pending.paths[i];
      if (path.empty() || pending.isFolder[i] != folders) continue;
      if (folders) {
        RemoveDirectoryW(path.c_str());
      } else {
        DeleteFileW(path.c_str());
      }
      path.clear();
    }
  }
}

int64_t ReadSome(int fd, void* data, size_t size, std::string* reason) {
  const int got = _read(fd, data, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
  if (got < 0) *reason = std::strerror(errno);
  return got;
}

void CloseInput(int fd) { _close(fd); }

std::optional<FileStamp> StampOf(int fd) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(HandleOf(fd), &info)) return std::nullopt;
  // Written times count tenths of a microsecond.
  const uint64_t ticks =
      (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  return FileStamp{(uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                   static_cast<int64_t>(ticks / 10000000),
                   static_cast<int64_t>(ticks % 10000000) * 100};
}

namespace calls {

const bool kLinksReplaced = false;

Kind KindAt(const std::string& path, bool followLinks) {
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // so that a folder opens, to be told as one
  if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE file = CreateFileW(win32::WidePath(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Kind::kNothing;  // or nothing that opens
  Kind kind = Kind::kRegular;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    kind = Kind::kDevice;
  } else if (GetFileInformationByHandle(file, &info) != 0) {
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      kind = Kind::kFolder;
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      kind = Kind::kLink;
    }
  }
  CloseHandle(file);
  return kind;
}

Kind KindAt(int folderFd, const std::string& name, bool followLinks) {
  const std::string folder = win32::HeldPath(folderFd);
  return folder.empty() ? Kind::kNothing : KindAt(folder + "\\" + name, followLinks);
}

int CreatePending(const Folder& folder, const std::string& name, int* slot, Failure* failure) {
  const std::wstring path = win32::WidePath(folder.PathOf(name));
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Lost(failure);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    DeleteFileW(path.c_str());
    *failure = {EMFILE, std::strerror(EMFILE)};
    return -1;
  }
  *slot = RegisterPending(path);
  return fd;
}

void ForgetPending(int slot) {
  if (slot < 0) return;
  std::lock_guard<std::mutex> hold(pending.lock);
  pending.paths[slot].clear();
}

bool MakePendingFolder(const Folder& folder, const std::string& name, int* slot,
                       Failure* failure) {
  const std::wstring path = win32::WidePath(folder.PathOf(name));
  if (!CreateDirectoryW(path.c_str(), nullptr)) return Failed(failure);
  *slot = RegisterPending(path, true);
  return true;
}

int NotePending(const Folder& folder, const std::string& name) {
  return RegisterPending(win32::WidePath(folder.PathOf(name)));
}

// Windows renames no folder over another: the one there steps aside first, then takes from's
// name once the new one is in its place.
bool RenameFolder(const Folder& folder, const std::string& from, const std::string& to,
                  bool exchange, Failure* failure) {
  const std::wstring source = win32::WidePath(folder.PathOf(from));
  const std::wstring target = win32::WidePath(folder.PathOf(to));
  if (!exchange) return MoveFileExW(source.c_str(), target.c_str(), 0) || Failed(failure);
  const std::wstring aside = source + L".old";
  if (!MoveFileExW(target.c_str(), aside.c_str(), 0)) return Failed(failure);
  if (!MoveFileExW(source.c_str(), target.c_str(), 0)) {
    const DWORD error = GetLastError();
    MoveFileExW(aside.c_str(), target.c_str(), 0);
    return Failed(failure, error);
  }
  return MoveFileExW(aside.c_str(), source.c_str(), 0) || Failed(failure);
}

void TakeOver(const Folder&, const std::string&, int) {}

int64_t WriteSome(int fd, const void* data, size_t size, Failure* failure) {
  DWORD wrote = 0;
  const DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
  if (!WriteFile(HandleOf(fd), data, chunk, &wrote, nullptr)) return Lost(failure);
  return wrote;
}

bool Truncate(int fd, uint64_t size, Failure* failure) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(size);
  HANDLE file = HandleOf(fd);
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
    Lost(failure);
    return false;
  }
  return true;
}

int64_t WriteSomeAt(int fd, uint64_t offset, const void* data, size_t size, Failure* failure) {
  // An explicit offset leaves the file's own position, as pwrite does.
  HANDLE file = HandleOf(fd);
  OVERLAPPED where{};
  where.Offset = DWORD(offset);
  where.OffsetHigh = DWORD(offset >> 32);
  DWORD wrote = 0;
  const DWORD chunk = size > 0x40000000 ? 0x40000000 : DWORD(size);
  const LONGLONG before = _telli64(fd);
  const bool ok = WriteFile(file, data, chunk, &wrote, &where) != 0;
  const DWORD error = GetLastError();
  LARGE_INTEGER back{};
  back.QuadPart = before;
  SetFilePointerEx(file, back, nullptr, FILE_BEGIN);
  if (!ok) return Lost(failure, error);
  return wrote;
}

bool Flush(int fd, Failure* failure) {
  return FlushFileBuffers(HandleOf(fd)) != 0 || Failed(failure);
}

bool Replace(const Folder& folder, const std::string& from, const std::string& to,
             Failure* failure) {
  const std::wstring target = win32::WidePath(folder.PathOf(to));
  if (!MoveFileExW(win32::WidePath(folder.PathOf(from)).c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Failed(failure);
  }
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  return true;
}

void Remove(const Folder& folder, const std::string& name) {
  DeleteFileW(win32::WidePath(folder.PathOf(name)).c_str());
}

bool CloseOutput(int fd, Failure* failure) {
  if (_close(fd) == 0) return true;
  *failure = {errno, std::strerror(errno)};
  return false;
}

void RandomBytes(unsigned char* bytes, size_t count) {
  if (RtlGenRandom(bytes, ULONG(count))) return;
  static unsigned counter = 0;
  const unsigned seed = GetCurrentProcessId() * 2654435761u + GetTickCount() + ++counter;
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
}

// Lines end in a bare line feed, as on every other backend, so that state lines compare byte
// for byte.
void StandardOutputAsBytes() {
  if (standardOutputBinary) return;
  standardOutputBinary = true;
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

size_t NameLength(const std::string& name) { return win32::Widen(name).size(); }

const char* const kNameLengthUnit = "UTF-16 units";

std::string ComparedName(const std::string& name) {
  std::wstring wide = win32::Widen(name);
  CharUpperBuffW(wide.data(), DWORD(wide.size()));
  return win32::Narrow(wide);
}

int OpenForReading(const std::string& path, bool, bool followLinks, Kind* kind, uint64_t* size,
                   Failure* failure) {
  *size = 0;
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // so that a folder opens, to be told as one
  if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE file = CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      *failure = {ENOENT, std::strerror(ENOENT)};
    } else {
      Failed(failure, error);
    }
    return -1;
  }
  // What is not a disk file has no size to tell.
  const DWORD type = GetFileType(file);
  BY_HANDLE_FILE_INFORMATION info{};
  if (type == FILE_TYPE_PIPE) {
    *kind = Kind::kPipe;
  } else if (type != FILE_TYPE_DISK) {
    *kind = Kind::kDevice;
  } else if (GetFileInformationByHandle(file, &info) == 0) {
    const int lost = Lost(failure);
    CloseHandle(file);
    return lost;
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    *kind = Kind::kFolder;
  } else if (!followLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    *kind = Kind::kLink;
  } else {
    *kind = Kind::kRegular;
    *size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    *failure = {errno, std::strerror(errno)};
    CloseHandle(file);
    return -1;
  }
  return fd;
}

void EndNonBlocking(int) {}

bool SeekStream(std::FILE* stream, uint64_t offset) {
  if (offset > uint64_t(INT64_MAX)) return false;
  return ::_fseeki64(stream, static_cast<int64_t>(offset), SEEK_SET) == 0;
}

}  // namespace calls
}  // namespace platform

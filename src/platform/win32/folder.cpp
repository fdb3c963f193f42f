// SPDX-License-Identifier: MIT
// A folder held open on Windows: a handle to the folder opened without FILE_SHARE_DELETE, so
// that while a run writes into it the folder cannot be renamed away or removed and another put
// in its place. The handle's value is kept where POSIX keeps the descriptor.
#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/folder.h"
#include "platform/printable.h"
#include "platform/win32/wide.h"

namespace platform {
namespace {

// Opens, makes, lists and removes folders, and tells which names Windows refuses. A Folder owns
// one kernel handle kept as an int, negative when there is none: Open and Make drop the old handle
// first and store a new one only once it has passed the checks, while Duplicate gets a handle of
// its own. Open, Make, ListFolder and MakeFolders return the reason for a failure as text, empty
// on success.
HANDLE AsHandle(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd)); }
// Kernel handles keep to 32 bits on 64-bit Windows, so that they can be passed to 32-bit
// processes.
int AsFd(HANDLE handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

}  // namespace

void Folder::Close() {
  if (fd_ >= 0) CloseHandle(AsHandle(fd_));
  // With fd_ reset, a second Close does nothing and cannot close a handle value that Windows has
  // since given out again.
  fd_ = -1;
}

std::string Folder::Open(const std::string& path, bool followLinks, bool removable) {
  Close();
  path_ = path;
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  // Opens the link itself instead of its target, so that the attributes read below still show the
  // reparse point.
  if (!followLinks) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (removable ? FILE_SHARE_DELETE : 0);
  HANDLE handle = CreateFileW(win32::WidePath(path.empty() ? "." : path).c_str(),
                              FILE_LIST_DIRECTORY, share, nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // OutputFile::Open passes errno on when this call fails, so each failure here sets it beside
    // the text.
    errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return "cannot open " + PrintablePath(path) + ": " + win32::ErrorText(error);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  std::string fault;
  if (!GetFileInformationByHandle(handle, &info) ||
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = ENOTDIR;
    fault = "cannot open " + PrintablePath(path) + ": it is not a folder";
  } else if (!followLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    // A link to a folder carries the directory attribute too, so it passes the first test and is
    // caught here.
    errno = ELOOP;
    fault = "cannot open " + PrintablePath(path) + ": it is a symbolic link";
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
  // Each pass takes in one more level: "C:/a/b" gives "C:", which is skipped, then "C:/a" and
  // "C:/a/b". Searching from end + 1 keeps a leading slash from ending the first part.
  for (size_t end = 0; end != std::string::npos;) {
    end = path.find_first_of("/\\", end + 1);
    const std::string part = path.substr(0, end);
    if (part.empty() || part.back() == ':') continue;  // a drive's root
    if (!CreateDirectoryW(win32::WidePath(part).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      return "cannot make " + PrintablePath(path) + ": " + win32::ErrorText(GetLastError());
    }
  }
  // A plain file at the path also counts as existing in the loop; Open is what refuses it.
  return Open(path);
}

// If there is no handle or it cannot be duplicated, the copy has the path but gets no handle,
// which OutputFile::Open tests with IsOpen.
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

std::string ListFolder(const std::string& path, std::vector<FolderEntry>* entries) {
  entries->clear();
  const DWORD attributes = GetFileAttributesW(win32::WidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::strerror(ENOENT);
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::strerror(ENOTDIR);
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(win32::WidePath(JoinPath(path, "*")).c_str(), FindExInfoBasic,
                                   &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // An empty drive root has no "." entry to match, so finding nothing means an empty list, not a
    // fault.
    return error == ERROR_FILE_NOT_FOUND ? std::string() : win32::ErrorText(error);
  }
  do {
    const std::string name = win32::Narrow(found.cFileName);
    if (name == "." || name == "..") continue;
    FolderEntry entry{name, EntryType::kRegular,
                      (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow};
    // Links and junctions; a reparse point of another kind (a file kept in the cloud) is the
    // file or folder it stands for.
    const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                      (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
                       found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
    // Tested before the directory attribute, which a link to a folder also carries.
    if (link) {
      entry.type = EntryType::kLink;
    } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      entry.type = EntryType::kFolder;
    }
    entries->push_back(entry);
  } while (FindNextFileW(search, &found));
  // Read before FindClose, which could change it. The loop also ends on a failure, and then the
  // part already listed is thrown away.
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) {
    entries->clear();
    return win32::ErrorText(error);
  }
  return {};
}

// Once a level is created *made stays true even if a later one fails, as the folders made are not
// taken back. For "C:/a//b" the parts "C:" and "C:/a/" are skipped, and "C:/a" and "C:/a//b" are
// made.
std::string MakeFolders(const std::string& path, bool* made) {
  *made = false;
  for (size_t end = 0; end != std::string::npos;) {
    end = path.find_first_of("/\\", end + 1);
    const std::string part = path.substr(0, end);
    if (part.empty() || part.back() == ':' || part.back() == '/' || part.back() == '\\') continue;
    if (CreateDirectoryW(win32::WidePath(part).c_str(), nullptr)) {
      *made = true;
    } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
      return win32::ErrorText(GetLastError());
    }
  }
  return {};
}

// RemoveDirectoryW refuses a folder that still holds something, and that refusal is dropped here.
void RemoveEmptyFolder(const std::string& path) { RemoveDirectoryW(win32::WidePath(path).c_str()); }

std::string SystemNameFault(const std::string& name) {
  if (const size_t at = name.find_first_of("\\:*?\"<>|"); at != std::string::npos) {
    return std::string("the name holds \"") + name[at] +
           "\", which Windows does not take in a file name";
  }
  if (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
    return "the name ends in a dot or a space, which Windows drops";
  }
  // The devices' names, with any ending: "nul.txt" is the device too.
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "com1 .log" is cut at the dot to "com1 ", trimmed and raised to "COM1", which counts; "COM0"
  // and "COM10" do not.
  const bool numbered = stem.size() == 4 &&
                        (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
                        stem[3] >= '1' && stem[3] <= '9';
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || numbered) {
    return "the name is " + stem + ", which Windows keeps for a device";
  }
  return {};
}

NameLimit::NameLimit(const std::string& folder) {
  // The volume decides: asked through the nearest folder that is there.
  std::string at = folder.empty() ? "." : folder;
  while (GetFileAttributesW(win32::WidePath(at).c_str()) == INVALID_FILE_ATTRIBUTES) {
    const std::string parent = FolderOf(at);
    // A path that is its own parent ends the climb, and longest_ keeps the value it had.
    if (parent == at) return;
    at = parent;
  }
  HANDLE handle = CreateFileW(win32::WidePath(at).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  DWORD longest = 0;
  if (GetVolumeInformationByHandleW(handle, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0) &&
      longest > 0) {
    longest_ = longest;
  }
  CloseHandle(handle);
}

}  // namespace platform

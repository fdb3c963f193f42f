// SPDX-License-Identifier: MIT
#pragma once
// A folder held open by handle. Every file the programs make in a folder is made, written and
// renamed relative to the handle, so that renaming the folder away and putting a link to
// another folder in its place, while a run writes into it, cannot send one file elsewhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Folder {
 public:
  Folder() = default;
  ~Folder() { Close(); }
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Opens the folder at path. With followLinks false a link in its place is refused, so that
  // what is named is the folder itself. Empty on success, else "cannot open PATH: REASON".
  // With removable, the folder may be renamed or removed while it is held (Windows holds a
  // folder fast otherwise; POSIX always lets it go).
  [[nodiscard]] std::string Open(const std::string& path, bool followLinks = true,
                                 bool removable = false);
  // Makes the folder and any missing parents first, each one opened below the one before.
  [[nodiscard]] std::string Make(const std::string& path);
  // The folder name inside parent, made first when missing (made tells whether it was); a link
  // in its place is refused. The fault's errno is left in errno.
  [[nodiscard]] std::string MakeIn(const Folder& parent, const std::string& name,
                                   bool* made = nullptr);
  // The same folder through a handle of its own, for an object that outlives this one.
  Folder Duplicate() const;
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }
  // How a file in the folder is named in messages.
  std::string PathOf(const std::string& name) const;

 private:
  int fd_ = -1;
  std::string path_;
};

// The folder part and the name part of a path ("a/b" -> "a", "b"; "b" -> ".", "b").
std::string FolderOf(const std::string& path);
std::string BaseOf(const std::string& path);
// A name in the folder at path: "a" and "a/" both give "a/NAME"; "" gives "NAME".
std::string JoinPath(const std::string& folder, const std::string& name);

// What stands at a name in a folder, a link not followed.
enum class EntryType { kRegular, kFolder, kLink, kFifo, kDevice, kSocket, kOther };
struct FolderEntry {
  std::string name;
  EntryType type = EntryType::kOther;
  uint64_t size = 0;
};
// Every name in the folder at path but "." and "..", in no set order, with what stands there; a
// name gone before it was looked at is left out. Empty on success, else the reason alone.
std::string ListFolder(const std::string& path, std::vector<FolderEntry>* entries);

// Makes the folder at path and any missing parents (made: whether one was made), following
// links as a path does. Empty on success, else the reason alone.
std::string MakeFolders(const std::string& path, bool* made);
// Removes the folder at path when it is empty; anything in it keeps it.
void RemoveEmptyFolder(const std::string& path);

// Why no file of this name can be made in a folder here, beyond what holds everywhere (a name
// that is empty, ".", ".." or has a slash): empty on POSIX; on Windows its reserved characters
// and device names. A name it passes stays inside the folder.
std::string SystemNameFault(const std::string& name);

// The longest file name a folder takes, as the system counts a name's length (bytes on POSIX,
// UTF-16 units on Windows); for a folder still to be made, its nearest existing parent's.
class NameLimit {
 public:
  explicit NameLimit(const std::string& folder);
  // Empty, or "the name is 256 bytes long; the folder takes at most 255".
  std::string Fault(const std::string& name) const;

 private:
  size_t longest_ = 255;
};

}  // namespace platform

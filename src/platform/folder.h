// SPDX-License-Identifier: MIT
#pragma once
// A folder held open by handle. Every file the programs make in a folder is made, written and
// renamed relative to the handle, so that renaming the folder away and putting a link to
// another folder in its place, while a run writes into it, cannot send one file elsewhere.
#include <string>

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
  [[nodiscard]] std::string Open(const std::string& path, bool followLinks = true);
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

}  // namespace platform

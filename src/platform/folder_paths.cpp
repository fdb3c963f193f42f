// SPDX-License-Identifier: MIT
// The parts of a folder that are the same on every system: how its paths are spelt and how a
// name's length is judged; the handles are folder.cpp's and win32/folder.cpp's.
#include <utility>

#include "platform/file_calls.h"
#include "platform/folder.h"

namespace platform {
namespace {

size_t LastSeparator(const std::string& path) {
  for (size_t at = path.size(); at > 0; --at) {
    if (calls::IsSeparator(path[at - 1])) return at - 1;
  }
  return std::string::npos;
}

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

std::string Folder::PathOf(const std::string& name) const {
  if (path_.empty() || path_ == ".") return name;
  return calls::IsSeparator(path_.back()) ? path_ + name : path_ + "/" + name;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = LastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return calls::IsSeparator(folder.back()) ? folder + name : folder + "/" + name;
}

std::string NameLimit::Fault(const std::string& name) const {
  const size_t length = calls::NameLength(name);
  if (length <= longest_) return {};
  return "the name is " + std::to_string(length) + " " + calls::kNameLengthUnit +
         " long; the folder takes at most " + std::to_string(longest_);
}

}  // namespace platform

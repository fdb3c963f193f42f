// SPDX-License-Identifier: MIT
// The rules of the safe writes, on every system; the calls under them are file_calls.h's.
#include "platform/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/file_calls.h"
#include "platform/printable.h"
#include "platform/stop_signals.h"

namespace platform {
namespace {

using calls::Kind;

const char* KindOf(Kind kind) {
  switch (kind) {
    case Kind::kFolder:
      return "a folder";
    case Kind::kLink:
      return "a link";
    case Kind::kFifo:
      return "a FIFO";
    case Kind::kPipe:
      return "a pipe";
    case Kind::kCharacterDevice:
      return "a character device";
    case Kind::kBlockDevice:
      return "a block device";
    case Kind::kDevice:
      return "a device";
    case Kind::kSocket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

// A missing file and a regular one are written over; a link is replaced where the system allows
// it, but not one that stands for a device or a pipe (/dev/stdout): the user meant that, and
// replacing it would break it for everyone.
template <typename Followed>
std::string FaultOf(Kind kind, Followed followed) {
  if (kind == Kind::kNothing || kind == Kind::kRegular) return {};
  if (kind != Kind::kLink || !calls::kLinksReplaced) return std::string("it is ") + KindOf(kind);
  const Kind target = followed();
  if (target == Kind::kNothing || target == Kind::kRegular) return {};
  return std::string("it is a link to ") + KindOf(target);
}

// A hidden name no one can guess: six random letters and digits, as mkstemp gives.
std::string TemporaryName(const std::string& name) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  calls::RandomBytes(random, sizeof random);
  // Short enough to stay a legal name whatever the target's length.
  std::string temporary = "." + name.substr(0, 200) + ".";
  for (unsigned char byte : random) temporary += kLetters[byte % (sizeof kLetters - 1)];
  return temporary;
}

// Standard output's first fault is told once, by the write that met it.
struct StandardOutputState {
  bool faultTold = false;
};
StandardOutputState standardOutput;

std::string StandardOutputFault(int error) {
  standardOutput.faultTold = true;
  return std::string("cannot write standard output: ") + std::strerror(error);
}

}  // namespace

// A name the system would take for another (on Windows a device's, or one whose trailing dots
// and spaces it drops, however the path is spelt, \\?\ included) is refused before it is
// looked at.
std::string TargetFault(const std::string& path) {
  if (std::string fault = SystemNameFault(BaseOf(path)); !fault.empty()) return fault;
  return FaultOf(calls::KindAt(path, false), [&] { return calls::KindAt(path, true); });
}

std::string TargetFault(int folderFd, const std::string& name) {
  if (std::string fault = SystemNameFault(name); !fault.empty()) return fault;
  return FaultOf(calls::KindAt(folderFd, name, false),
                 [&] { return calls::KindAt(folderFd, name, true); });
}

std::string OutputFolder::Open(const Folder& parent, const std::string& name, bool replace) {
  Discard();
  parent_ = &parent;
  name_ = name;
  replace_ = replace;
  calls::Failure failure;
  int slot = -1;
  for (int attempt = 0;; ++attempt) {
    hidden_ = TemporaryName(name);
    if (calls::MakePendingFolder(parent, hidden_, &slot, &failure)) break;
    if (failure.error != EEXIST || attempt == 100) {
      hidden_.clear();
      return "cannot make " + Printable(parent.PathOf(name)) + ": " + failure.text;
    }
  }
  slots_.push_back(slot);
  // Removable while held, so that a Ctrl+C on Windows takes it away with its files.
  return held_.Open(parent.PathOf(hidden_), false, true);
}

void OutputFolder::Noted(const std::string& name) {
  const StopSignalsHeld held;
  files_.push_back(name);
  slots_.push_back(calls::NotePending(held_, name));
}

std::string OutputFolder::Publish() {
  if (hidden_.empty()) return "cannot make " + Printable(name_) + ": it was not begun";
  std::string fault;
  {
    // Renamed and forgotten as one step: a stop after the rename must not remove what it put
    // in place.
    const StopSignalsHeld held;
    held_.Close();
    calls::Failure failure;
    if (!calls::RenameFolder(*parent_, hidden_, name_, replace_, &failure)) {
      fault = "cannot write " + Printable(parent_->PathOf(name_)) + ": " + failure.text;
    } else {
      for (int slot : slots_) calls::ForgetPending(slot);
      slots_.clear();
      files_.clear();
      // The folder replaced now stands at the hidden name; it goes before a stop can end us.
      std::error_code error;
      if (replace_) std::filesystem::remove_all(parent_->PathOf(hidden_), error);
      hidden_.clear();
    }
  }
  if (!fault.empty()) Discard();
  return fault;
}

void OutputFolder::Discard() {
  if (hidden_.empty()) return;
  if (held_.IsOpen()) {
    for (const std::string& file : files_) calls::Remove(held_, file);
  }
  held_.Close();
  RemoveEmptyFolder(parent_->PathOf(hidden_));
  for (int slot : slots_) calls::ForgetPending(slot);
  slots_.clear();
  files_.clear();
  hidden_.clear();
}

std::string OutputFile::Fail(int error) { return Fail(error, std::strerror(error)); }

std::string OutputFile::Fail(int error, const std::string& reason) {
  if (fault_.empty()) {
    fault_ = "cannot write " + PrintablePath(path_) + ": " + reason;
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
  if (std::string kind = TargetFault(folder_.Fd(), name_); !kind.empty()) return Fail(EINVAL, kind);
  calls::Failure failure;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = TemporaryName(name_);
    fd_ = calls::CreatePending(folder_, temporary_, &pendingSlot_, &failure);
    if (fd_ < 0 && failure.error != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    return Fail(failure.error, failure.text);
  }
  calls::TakeOver(folder_, name_, fd_);
  return {};
}

std::string OutputFile::Write(const void* data, size_t size) {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  const char* at = static_cast<const char*>(data);
  calls::Failure failure;
  while (size > 0) {
    const int64_t wrote = calls::WriteSome(fd_, at, size, &failure);
    if (wrote < 0) return Fail(failure.error, failure.text);
    at += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return {};
}

std::string OutputFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  const char* at = static_cast<const char*>(data);
  calls::Failure failure;
  while (size > 0) {
    const int64_t wrote = calls::WriteSomeAt(fd_, offset, at, size, &failure);
    if (wrote < 0) return Fail(failure.error, failure.text);
    at += wrote;
    offset += static_cast<uint64_t>(wrote);
    size -= static_cast<size_t>(wrote);
  }
  return {};
}

std::string OutputFile::CutTo(uint64_t size) {
  if (fd_ < 0) return Fail(EBADF);
  calls::Failure failure;
  if (!calls::Truncate(fd_, size, &failure)) return Fail(failure.error, failure.text);
  fault_.clear();
  faultErrno_ = 0;
  return {};
}

std::string OutputFile::Publish() {
  if (!fault_.empty()) return fault_;
  if (fd_ < 0) return Fail(EBADF);
  calls::Failure failure;
  if (!calls::Flush(fd_, &failure)) return Fail(failure.error, failure.text);
  if (published_) return {};
  // Something may have been put at the target since the file was opened.
  if (std::string kind = TargetFault(folder_.Fd(), name_); !kind.empty()) {
    return Fail(EINVAL, kind);
  }
  if (!calls::Replace(folder_, temporary_, name_, &failure)) {
    return Fail(failure.error, failure.text);
  }
  published_ = true;
  calls::ForgetPending(pendingSlot_);
  pendingSlot_ = -1;
  return {};
}

std::string OutputFile::Close() {
  if (fd_ < 0 && fault_.empty()) return {};
  // Each step keeps its fault in fault_, the first of them returned below.
  static_cast<void>(Publish());
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    calls::Failure failure;
    if (!calls::CloseOutput(fd, &failure) && fault_.empty()) {
      static_cast<void>(Fail(failure.error, failure.text));
    }
  }
  const std::string fault = fault_;
  Discard();
  return fault;
}

void OutputFile::Discard() {
  if (fd_ >= 0) {
    calls::Failure ignored;
    calls::CloseOutput(fd_, &ignored);
    fd_ = -1;
  }
  if (!published_ && !temporary_.empty()) calls::Remove(folder_, temporary_);
  calls::ForgetPending(pendingSlot_);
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
  calls::StandardOutputAsBytes();
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    return StandardOutputFault(errno);
  }
  if (std::fflush(stdout) != 0) return StandardOutputFault(errno);
  return {};
}

std::string CloseStandardOutput() {
  // Flushed rather than closed: a program started with its standard output closed has nothing
  // to tell when it wrote nothing there.
  const bool flushed = std::fflush(stdout) == 0;
  if (standardOutput.faultTold || (flushed && std::ferror(stdout) == 0)) return {};
  return StandardOutputFault(flushed ? EIO : errno);
}

}  // namespace platform

// SPDX-License-Identifier: MIT
#pragma once
// Every file the programs write goes through OutputFile: the bytes go to a new temporary file
// beside the target (a fresh random name made with O_EXCL, so nothing planted at a guessable
// name is followed or truncated), are flushed, and are renamed over the target. The folder is
// opened once and every step is taken relative to that handle (platform/folder.h), so the file
// lands in the folder that was named even if another is put in its place meanwhile. A link at
// the target is replaced, never followed; a target that is a folder, a device, a FIFO or a
// socket, or a link to one (such as /dev/stdout), is refused; a failed write leaves whatever
// stood at the target untouched. A file replaced keeps its mode and, where the user may give
// it, its owner; a new file gets the mode the umask gives. Every write and the close are
// checked, and the first fault is kept: "cannot write PATH: REASON".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"

namespace platform {

class OutputFile {
 public:
  OutputFile() = default;
  // A file never published is removed again.
  ~OutputFile() { Discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Checks the target and makes the temporary file. Empty on success, else the fault.
  [[nodiscard]] std::string Open(const std::string& path);
  // The file name in a folder already held open.
  [[nodiscard]] std::string Open(const Folder& folder, const std::string& name);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // All the bytes, or the fault (which every later call then returns too).
  [[nodiscard]] std::string Write(const void* data, size_t size);
  [[nodiscard]] std::string Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Over bytes already written, for a header whose sizes are known only at the end.
  [[nodiscard]] std::string WriteAt(uint64_t offset, const void* data, size_t size);
  // Gives up every byte past size and the fault that stopped the writing, so that what was
  // whole before it can still be put in place (a recording cut at its last whole line when
  // the disk fills). Empty, or why the file cannot be cut (which is then its fault).
  [[nodiscard]] std::string CutTo(uint64_t size);
  // Flushes and puts the file in place at its path; it stays open, so that later writes land
  // in the published file.
  [[nodiscard]] std::string Publish();
  // Publish, then close.
  [[nodiscard]] std::string Close();
  // Closes, and removes the file unless it was published.
  void Discard();

  const std::string& Fault() const { return fault_; }
  // The errno behind the fault, 0 when there is none.
  int FaultErrno() const { return faultErrno_; }

 private:
  [[nodiscard]] std::string Fail(int error);
  [[nodiscard]] std::string Fail(int error, const std::string& reason);
  [[nodiscard]] std::string OpenIn(Folder folder, const std::string& name);

  int fd_ = -1;
  Folder folder_;
  std::string name_;
  std::string path_;
  std::string temporary_;
  int pendingSlot_ = -1;
  bool published_ = false;
  std::string fault_;
  int faultErrno_ = 0;
};

// A folder written whole or not at all: a new hidden folder beside the target, filled through
// Held() (each file an OutputFile of its own, noted once in place) and put at the target with
// one rename at the end. Until then a stop signal removes it with every file noted in it, and
// so does a Discard; the handle is closed before the folder is renamed or removed, which
// Windows needs.
class OutputFolder {
 public:
  OutputFolder() = default;
  ~OutputFolder() { Discard(); }
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Makes the hidden folder in parent for the folder name there; with replace, the folder at
  // name is to be replaced. Empty on success, else the fault.
  [[nodiscard]] std::string Open(const Folder& parent, const std::string& name, bool replace);
  const Folder& Held() const { return held_; }
  // A file now in place in the folder, for a stop or a Discard to remove.
  void Noted(const std::string& name);
  // Puts the folder at its name as one step; the folder it replaces is then removed.
  [[nodiscard]] std::string Publish();
  // Removes the folder and every file noted in it, unless it was published.
  void Discard();

 private:
  const Folder* parent_ = nullptr;
  std::string name_;
  std::string hidden_;
  bool replace_ = false;
  Folder held_;
  std::vector<std::string> files_;
  std::vector<int> slots_;
};

// The whole file in one go.
[[nodiscard]] std::string WriteFileSafely(const std::string& path, const void* data, size_t size);

// The whole file in one go, into a folder held open.
[[nodiscard]] std::string WriteFileSafely(const Folder& folder, const std::string& name,
                                          const void* data, size_t size);

// Why a target cannot be written over: empty for a missing file, a regular file or a link to
// one or to nothing (which is replaced); else "it is a folder", "it is a link to a FIFO", ...
std::string TargetFault(const std::string& path);
// The same for the file name in the folder held by folderFd.
std::string TargetFault(int folderFd, const std::string& name);

// Removes the temporary file of every output not yet put in place. Safe in a signal handler:
// a run stopped by a signal leaves no hidden half-written file behind (platform/stop_signals.h).
void RemovePendingOutputs();

// Standard output, checked: the text is written and flushed, or the fault is returned as
// "cannot write standard output: REASON".
[[nodiscard]] std::string WriteStandardOutput(std::string_view text);
// Flushes standard output at the end of a program, for the faults a buffered write only shows
// then; empty when the fault was already told by WriteStandardOutput.
[[nodiscard]] std::string CloseStandardOutput();

}  // namespace platform

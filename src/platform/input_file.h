// SPDX-License-Identifier: MIT
#pragma once
// Every file the programs read from outside comes in through these: a read is bounded, so that
// /dev/zero or a huge file cannot take all memory; a read error is a message, never an
// exception; and a file that must be a regular one (the data package, a stored value) is opened
// without blocking, so that a FIFO put in its place cannot hang the program. Faults read
// "cannot read PATH: REASON".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

struct InputOptions {
  size_t limit = SIZE_MAX;   // at most this many bytes; more is a fault
  bool regularOnly = false;  // refuse folders, FIFOs, devices and sockets
  bool followLinks = true;   // false: a link at the path is refused
};

// The whole file, or the fault. A FIFO is waited on unless regularOnly.
[[nodiscard]] std::string ReadFileBounded(const std::string& path, const InputOptions& options,
                                          std::string* bytes);
// The rest of an open descriptor, name standing for it in the fault.
[[nodiscard]] std::string ReadBounded(int fd, const std::string& name, size_t limit,
                                      std::string* bytes);

// Opens a regular file for reading, without blocking; on success fd and size are set and the
// caller closes fd. Else the reason alone, for the caller to put after the file's name.
[[nodiscard]] std::string OpenRegularFile(const std::string& path, const InputOptions& options,
                                          int* fd, uint64_t* size);
// Moves a stream opened on such a file to offset, with 64-bit offsets on every system.
[[nodiscard]] bool SeekInput(std::FILE* stream, uint64_t offset);

// Up to size bytes of an open file: how many were read (0 at its end), or -1 with the reason in
// reason. A read cut short by a signal is tried again.
int64_t ReadSome(int fd, void* data, size_t size, std::string* reason);
void CloseInput(int fd);

// An open file's size and the time it was last written, which tell whether it was written to
// while it was read.
struct FileStamp {
  uint64_t size = 0;
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(int fd);

}  // namespace platform

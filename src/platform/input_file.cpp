// SPDX-License-Identifier: MIT
// The rules of the bounded reads, on every system; the calls under them are file_calls.h's.
#include "platform/input_file.h"

#include <cerrno>

#include "platform/file_calls.h"
#include "platform/printable.h"

namespace platform {
namespace {

using calls::Kind;

std::string Fault(const std::string& name, const std::string& reason) {
  return "cannot read " + PrintablePath(name) + ": " + reason;
}

std::string KindFault(Kind kind) {
  switch (kind) {
    case Kind::kFolder:
      return "it is a folder";
    case Kind::kLink:
      return "it is a symbolic link";
    case Kind::kFifo:
      return "it is a FIFO, not a regular file";
    case Kind::kPipe:
      return "it is a pipe, not a regular file";
    case Kind::kCharacterDevice:
    case Kind::kBlockDevice:
    case Kind::kDevice:
      return "it is a device, not a regular file";
    case Kind::kSocket:
      return "it is a socket, not a regular file";
    default:
      return "it is not a regular file";
  }
}

// Gives the limit exactly, never rounded: 2097152 becomes "2 MiB", while 1572864, one and a half
// MiB, stays "1572864 bytes".
std::string LimitText(size_t limit) {
  constexpr size_t kMiB = 1024 * 1024;
  if (limit >= kMiB && limit % kMiB == 0) return std::to_string(limit / kMiB) + " MiB";
  return std::to_string(limit) + " bytes";
}

// Empty, or the reason the file cannot be read; on success fd is open and size known. A file
// that must be regular is opened without blocking, only so that a FIFO could not hold up the
// open itself. A folder is never read; a link refused is told as one, where the system opens it
// (Windows) or refuses the open (POSIX).
std::string OpenChecked(const std::string& path, const InputOptions& options, int* fd,
                        uint64_t* size) {
  Kind kind = Kind::kNothing;
  calls::Failure failure;
  *fd =
      calls::OpenForReading(path, options.regularOnly, options.followLinks, &kind, size, &failure);
  if (*fd < 0) {
    if (failure.error == ELOOP && !options.followLinks) return KindFault(Kind::kLink);
    return failure.text;
  }
  std::string fault;
  if (kind == Kind::kFolder || kind == Kind::kLink ||
      (options.regularOnly && kind != Kind::kRegular)) {
    fault = KindFault(kind);
  } else if (kind == Kind::kRegular && *size > options.limit) {
    // Known before a byte is read.
    fault = "it is larger than " + LimitText(options.limit);
  }
  if (!fault.empty()) {
    CloseInput(*fd);
    *fd = -1;
    return fault;
  }
  if (options.regularOnly) calls::EndNonBlocking(*fd);
  return {};
}

}  // namespace

std::string ReadBounded(int fd, const std::string& name, size_t limit, std::string* bytes) {
  bytes->clear();
  char buffer[65536];
  for (;;) {
    std::string reason;
    const int64_t got = ReadSome(fd, buffer, sizeof buffer, &reason);
    if (got < 0) {
      bytes->clear();
      return Fault(name, reason);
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
  CloseInput(fd);
  return fault;
}

bool SeekInput(std::FILE* stream, uint64_t offset) { return calls::SeekStream(stream, offset); }

std::string OpenRegularFile(const std::string& path, const InputOptions& options, int* fd,
                            uint64_t* size) {
  InputOptions regular = options;
  regular.regularOnly = true;
  return OpenChecked(path, regular, fd, size);
}

}  // namespace platform

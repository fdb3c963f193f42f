// SPDX-License-Identifier: MIT
#pragma once
// The few system calls under the file rules. The rules themselves (which targets are refused,
// the temporary file beside the target renamed over it, the bounds of a read, the texts of the
// faults) are written once, in output_file.cpp and input_file.cpp; each system gives these
// calls: posix/file_calls.cpp and win32/file_calls.cpp. A failed call gives the errno
// it stands for and the system's words for it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/folder.h"

namespace platform::calls {

// What stands at a place.
enum class Kind {
  kNothing,
  kRegular,
  kFolder,
  kLink,
  kFifo,
  kPipe,
  kCharacterDevice,
  kBlockDevice,
  kDevice,
  kSocket,
  kOther,
};

struct Failure {
  int error = 0;
  std::string text;
};

// A link at a target is replaced on POSIX; on Windows it is refused, since replacing it would
// change what it points at for every other program.
extern const bool kLinksReplaced;

// What stands at the path, or at name in the folder held by folderFd; kNothing also when it
// cannot be told.
Kind KindAt(const std::string& path, bool followLinks);
Kind KindAt(int folderFd, const std::string& name, bool followLinks);

// A new file at name in the folder (never one that is there, never through a link), private,
// open for reading and writing, and noted for RemovePendingOutputs before a stop can come
// between: its descriptor and slot, or -1 and why (EEXIST when the name is taken).
int CreatePending(const Folder& folder, const std::string& name, int* slot, Failure* failure);
// No longer to be removed on a stop.
void ForgetPending(int slot);
// A new folder at name in the folder, noted (in slot) for RemovePendingOutputs like a temporary
// file; it is removed after the files noted in it. False and why (EEXIST when the name is
// taken) when it cannot be made.
bool MakePendingFolder(const Folder& folder, const std::string& name, int* slot,
                       Failure* failure);
// A file already at its name in a folder, noted for RemovePendingOutputs: its slot, or -1.
int NotePending(const Folder& folder, const std::string& name);
// Renames the folder from over to in the folder: onto nothing, or with exchange onto a folder
// there, which then stands at from (on POSIX the two swap as one step).
bool RenameFolder(const Folder& folder, const std::string& from, const std::string& to,
                  bool exchange, Failure* failure);
// The new file takes what the file it replaces had (on POSIX its owner, where the user may give
// it, and its mode; a new file the mode the umask gives).
void TakeOver(const Folder& folder, const std::string& name, int fd);
// Some of the bytes, at the file's position or at offset: how many, or -1.
int64_t WriteSome(int fd, const void* data, size_t size, Failure* failure);
int64_t WriteSomeAt(int fd, uint64_t offset, const void* data, size_t size, Failure* failure);
// Cuts the file to size bytes and goes on writing at its end.
bool Truncate(int fd, uint64_t size, Failure* failure);
// Down to the disk, which may only then say it is full.
bool Flush(int fd, Failure* failure);
// Renames from over to in the folder, then makes the rename last (POSIX) or shows the file
// (Windows, where the temporary one was hidden).
bool Replace(const Folder& folder, const std::string& from, const std::string& to,
             Failure* failure);
void Remove(const Folder& folder, const std::string& name);
bool CloseOutput(int fd, Failure* failure);
// Random bytes for a name no one can guess.
void RandomBytes(unsigned char* bytes, size_t count);
// Standard output takes bytes as they are (Windows would turn a line feed into CR LF).
void StandardOutputAsBytes();

// Whether c ends a folder's part of a path: '/' on POSIX, '/' and '\\' on Windows.
bool IsSeparator(char c);
// A name's length as the system counts it (bytes on POSIX, UTF-16 units on Windows), and the
// unit's name.
size_t NameLength(const std::string& name);
extern const char* const kNameLengthUnit;
// A name as the system compares names: as it is on POSIX, in capitals on Windows, whose names
// are the same whatever their case.
std::string ComparedName(const std::string& name);

// Opens the file at path for reading, without blocking when nonBlocking, a link refused unless
// followLinks, and tells what it is and its size: its descriptor, or -1 and why (ELOOP for a
// link refused).
int OpenForReading(const std::string& path, bool nonBlocking, bool followLinks, Kind* kind,
                   uint64_t* size, Failure* failure);
// Reads of the descriptor block again.
void EndNonBlocking(int fd);
// Moves a stream to offset, which may lie past 2 GiB on every system (std::fseek's long has
// 32 bits on Windows).
bool SeekStream(std::FILE* stream, uint64_t offset);

}  // namespace platform::calls

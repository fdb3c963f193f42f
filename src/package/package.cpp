// SPDX-License-Identifier: MIT
#include "package/package.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/input_file.h"
#include "platform/make_or_null.h"
#include "platform/printable.h"

namespace {

// Opens a package file, checks its directory and then serves reads from its entries by number.
// OpenPackageWithReason empties the record, lets ReadDirectory fill it through a DirectoryReader,
// and sets the record's file only when the whole directory was accepted. FindEntry turns a name
// into a number and rewinds that entry; ReadEntry, SeekEntry and EntryAtEnd then work on the
// entry's own position. HasEntry guards those three, so an unopened or closed package gives their
// failure values. ClosePackage frees what ReadDirectory allocated, including after a refusal
// half-way.
constexpr uint32_t kPackageVersion = 1;
constexpr uint32_t kLongestName = 259;  // callers' names fit a 260-byte buffer
constexpr uint16_t kLongFormMarker = 0xFFFF;
// Holding each entry's end to this limit lets its start be stored in the 32-bit entryStart without
// losing bits.
constexpr uint64_t kAddressable = 0xFFFFFFFFull;  // offsets in the file are 32-bit

// Reads the directory while checking every field against the bytes the file really has, so
// that a damaged file is refused instead of read past its end.
class DirectoryReader {
 public:
  DirectoryReader(std::FILE* file, uint64_t size) : file_(file), size_(size) {}

  bool Bytes(void* destination, uint64_t count) {
    if (count > size_ - position_) return false;
    if (count != 0 && std::fread(destination, 1, count, file_) != count) return false;
    position_ += count;
    return true;
  }
  bool U16(uint16_t* value) {
    uint8_t b[2];
    if (!Bytes(b, 2)) return false;
    *value = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
  }
  bool U32(uint32_t* value) {
    uint8_t b[4];
    if (!Bytes(b, 4)) return false;
    *value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    return true;
  }
  bool SeekTo(uint64_t offset) {
    if (offset > size_ || !platform::SeekInput(file_, offset)) return false;
    position_ = offset;
    return true;
  }
  uint64_t Remaining() const { return size_ - position_; }
  uint64_t Size() const { return size_; }

 private:
  std::FILE* file_;
  uint64_t size_;
  uint64_t position_ = 0;
};

std::string EntryLabel(const Package* package, int32_t i) {
  const std::string_view name(package->entryNames[i].get(), package->entryNameLength[i]);
  return "entry " + std::to_string(i) + " \"" + platform::Printable(name) + "\"";
}

// What a player can act on first: whether the file is a package at all, or one that is damaged,
// and then where.
std::string Damaged(const std::string& where) { return "damaged (" + where + ")"; }
constexpr const char* kNotAPackage = "not a Korvane data package";
// Versions a later game might write; anything else in the first four bytes is another file.
constexpr uint32_t kLikelyVersions = 16;

std::string ReadDirectory(Package* package, DirectoryReader& in) {
  uint32_t version = 0;
  if (!in.U32(&version)) return kNotAPackage;
  if (version != kPackageVersion) {
    if (version == 0 || version >= kLikelyVersions) return kNotAPackage;
    return "a data package of version " + std::to_string(version) + ", not 1";
  }

  uint32_t textLength = 0;
  if (!in.U32(&textLength)) return Damaged("the header is cut short");
  if (textLength > in.Remaining()) return Damaged("the header text runs past the end");
  package->headerText = platform::MakeOrNull<char[]>(uint64_t{textLength} + 1);
  if (package->headerText == nullptr) return "no memory for the header text";
  if (!in.Bytes(package->headerText.get(), textLength)) {
    return Damaged("the header text is cut short");
  }
  package->headerText[textLength] = '\0';

  if (!in.Bytes(package->headerField, 10)) return Damaged("the header is cut short");
  package->headerField[10] = '\0';

  uint32_t count = 0;
  if (!in.U32(&count)) return Damaged("the entry count is cut off");
  const int32_t entryCount = static_cast<int32_t>(count);
  if (entryCount < 0 || entryCount > MaxPackageEntries) {
    return Damaged("an entry count of " + std::to_string(entryCount) + ", outside 0 to " +
                   std::to_string(MaxPackageEntries));
  }
  package->entryCount = entryCount;

  // The whole directory is read before any record is visited.
  for (int32_t i = 1; i <= entryCount; ++i) {
    const std::string where = "directory entry " + std::to_string(i);
    uint32_t nameLength = 0;
    if (!in.U32(&nameLength)) return Damaged(where + " is cut short");
    if (nameLength > kLongestName) {
      return Damaged(where + " has a name of " + std::to_string(nameLength) +
                     " bytes, at most 259");
    }
    package->entryNames[i] = platform::MakeOrNull<char[]>(nameLength + 1);
    char* name = package->entryNames[i].get();
    if (name == nullptr) return "no memory for the name of " + where;
    package->entryNameLength[i] = nameLength;
    if (!in.Bytes(name, nameLength)) return Damaged(where + " is cut short");
    name[nameLength] = '\0';
    if (!in.U32(&package->entryStart[i])) return Damaged(where + " is cut short");
    package->entryPosition[i] = 0;
  }

  for (int32_t i = 1; i <= entryCount; ++i) {
    const uint64_t record = package->entryStart[i];
    uint16_t tag = 0;
    if (!in.SeekTo(record) || !in.U16(&tag)) {
      return Damaged(EntryLabel(package, i) + " starts past the end");
    }
    if (tag != EntryRecordTag) continue;  // such an entry is kept, holding no bytes

    uint16_t shortLength = 0;
    if (!in.U16(&shortLength)) return Damaged(EntryLabel(package, i) + " is cut short");
    uint64_t start = record + 4;
    uint32_t length = shortLength;
    if (shortLength == kLongFormMarker) {
      if (!in.U32(&length)) return Damaged(EntryLabel(package, i) + " is cut short");
      start = record + 8;
    }
    if (start + length > in.Size() || start + length > kAddressable) {
      return Damaged(EntryLabel(package, i) + " runs past the end");
    }
    package->entryStart[i] = static_cast<uint32_t>(start);
    package->entryLength[i] = length;
  }
  return {};
}

// The upper limit is the array size, not entryCount: unused slots have a null name and are refused
// by that test. Entry 0, FindEntry's "not found", is refused too, so its result can be passed on
// unchecked.
bool HasEntry(const Package* package, uint32_t entry) {
  return entry >= 1 && entry <= static_cast<uint32_t>(MaxPackageEntries) &&
         package->entryNames[entry] != nullptr && package->file != nullptr;
}

// Folds only A to Z, whatever the locale; bytes from 0x80 up compare as they are.
int FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Compares up to the first NUL, so a stored name with a NUL inside matches by the part before it.
bool SameName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (FoldAscii(static_cast<unsigned char>(*a)) != FoldAscii(static_cast<unsigned char>(*b))) {
      return false;
    }
    if (*a == '\0') return true;
  }
}

}  // namespace

void OpenPackage(Package* package) { OpenPackageAt(package, PackagePath()); }

void OpenPackageAt(Package* package, const std::string& path) {
  // A refused file leaves the record empty, which is how the callers of this one tell.
  static_cast<void>(OpenPackageWithReason(package, path));
}

std::string OpenPackageWithReason(Package* package, const std::string& path) {
  *package = Package{};
  // A FIFO or a device given as the package would block the game or read without end.
  int fd = -1;
  uint64_t size = 0;
  if (std::string reason = platform::OpenRegularFile(path, {}, &fd, &size); !reason.empty()) {
    if (reason == std::strerror(ENOENT)) return "no such file";
    return "cannot open: " + reason;
  }
  std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
  if (file == nullptr) {
    ::close(fd);
    return std::string("cannot open: ") + std::strerror(errno);
  }

  DirectoryReader in(file.get(), size);
  std::string fault = ReadDirectory(package, in);
  if (!fault.empty()) {
    ClosePackage(package);
    file.reset();
    *package = Package{};
    return fault;
  }
  package->file = std::move(file);
  return {};
}

void ClosePackage(Package* package) {
  // In this order (the file, the header, the names from the first): the heap that the state
  // lines report depends on it.
  package->file.reset();
  package->headerText.reset();
  // Every slot, not only 1..entryCount: a refused directory may have stopped half-way.
  for (int32_t i = 1; i <= MaxPackageEntries; ++i) package->entryNames[i].reset();
}

uint32_t FindEntry(Package* package, const char* name) {
  if (name == nullptr) return 0;
  for (int32_t i = 1; i <= package->entryCount && i <= MaxPackageEntries; ++i) {
    if (package->entryNames[i] == nullptr) continue;
    if (SameName(package->entryNames[i].get(), name)) {
      package->entryPosition[i] = 0;
      return static_cast<uint32_t>(i);
    }
  }
  return 0;
}

uint32_t ReadEntry(Package* package, void* destination, uint32_t itemSize, uint32_t itemCount,
                   uint32_t entry) {
  if (!HasEntry(package, entry)) return 0;
  const uint32_t length = package->entryLength[entry];
  const uint32_t position = package->entryPosition[entry];
  const uint64_t wanted = uint64_t{itemSize} * itemCount;
  const uint64_t left = position < length ? length - position : 0;
  const uint64_t count = wanted < left ? wanted : left;
  if (count == 0) return 0;

  // Every read positions the file afresh, so reads of different entries interleave freely.
  const uint64_t offset = uint64_t{package->entryStart[entry]} + position;
  if (!platform::SeekInput(package->file.get(), offset)) return 0;
  const size_t got = std::fread(destination, 1, count, package->file.get());
  package->entryPosition[entry] += static_cast<uint32_t>(got);
  return static_cast<uint32_t>(got);
}

int32_t SeekEntry(Package* package, uint32_t entry, int32_t offset, int32_t origin) {
  if (!HasEntry(package, entry)) return -1;
  // 32-bit arithmetic that wraps, so a negative offset moves back.
  const uint32_t delta = static_cast<uint32_t>(offset);
  uint32_t position = 0;
  switch (origin) {
    case 0:
      position = delta;
      break;
    case 1:
      position = package->entryPosition[entry] + delta;
      break;
    case 2:
      position = package->entryLength[entry] + delta;
      break;
    default:
      return -1;
  }
  package->entryPosition[entry] = position;
  const uint32_t fileOffset = package->entryStart[entry] + position;
  return platform::SeekInput(package->file.get(), fileOffset) ? 0 : -1;
}

// Compares positions, so it is 1 as soon as the last byte has been read, without a further failing
// read as feof needs. An entry HasEntry refuses gives 0.
int32_t EntryAtEnd(Package* package, uint32_t entry) {
  if (!HasEntry(package, entry)) return 0;
  return package->entryPosition[entry] >= package->entryLength[entry] ? 1 : 0;
}

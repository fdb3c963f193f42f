// SPDX-License-Identifier: MIT
#pragma once
// The reader of "Data.pkg": a directory of up to 99 named entries whose bytes are read, sought
// and tested for their end, each entry keeping its own read position.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t MaxPackageEntries = 99;
constexpr uint16_t EntryRecordTag = 8;

// Closes the package's file: the owner of Package::file.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Entries are numbered from 1; index 0 means no entry.
struct Package {
  int32_t entryCount = 0;
  std::unique_ptr<char[]> entryNames[MaxPackageEntries + 1];
  // The stored length of each name, which a name holding a NUL byte hides from strlen.
  uint32_t entryNameLength[MaxPackageEntries + 1] = {};
  std::unique_ptr<char[]> headerText;
  char headerField[11] = {};
  uint32_t entryStart[MaxPackageEntries + 1] = {};
  uint32_t entryLength[MaxPackageEntries + 1] = {};
  uint32_t entryPosition[MaxPackageEntries + 1] = {};
  std::unique_ptr<std::FILE, FileCloser> file;
};

// The file OpenPackage reads: the one set by SetPackagePath (--data), else the one FindPackage
// finds from the executable's folder and the data folder the game was configured with.
std::string PackagePath();
// "Data.pkg" in programFolder when it is there, else in dataFolder (relative to programFolder
// unless absolute; none when empty) when it is there, else the one in programFolder, which the
// message then names.
std::string FindPackage(const std::string& programFolder, const std::string& dataFolder);
// Where FindPackage looks, in its order: beside the program, then the data folder if any.
std::vector<std::string> PackagePlaces(const std::string& programFolder,
                                       const std::string& dataFolder);
// Every place PackagePath() looked: the --data file alone, or the places above.
std::vector<std::string> PackagePlaces();
void SetPackagePath(const std::string& path);

void OpenPackage(Package* package);
// Opens the package at path (what OpenPackage does with PackagePath()).
void OpenPackageAt(Package* package, const std::string& path);
// The same, telling in one line why the file was refused; empty when it was read. A refused
// file leaves the record empty, as a missing one does.
[[nodiscard]] std::string OpenPackageWithReason(Package* package, const std::string& path);
void ClosePackage(Package* package);
uint32_t FindEntry(Package* package, const char* name);
uint32_t ReadEntry(Package* package, void* destination, uint32_t itemSize, uint32_t itemCount,
                   uint32_t entry);
[[nodiscard]] int32_t SeekEntry(Package* package, uint32_t entry, int32_t offset, int32_t origin);
int32_t EntryAtEnd(Package* package, uint32_t entry);

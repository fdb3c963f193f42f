// SPDX-License-Identifier: MIT
// Seeds for the fuzzers from a real package: every picture entry for the image fuzzer, every
// sound for the WAV fuzzer, and for the package fuzzer a small package with the real directory
// of names whose payloads are cut to their first bytes.
//   fuzz_seeds DATA.PKG CORPUS_FOLDER   (writes CORPUS_FOLDER/{image,wave,package}/...)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "package/package.h"
#include "platform/output_file.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Write(const std::filesystem::path& path, const fuzz::Bytes& bytes) {
  return platform::WriteFileSafely(path, bytes.data(), bytes.size()).empty();
}

// A file name for an entry name: only letters, digits, dots and dashes.
std::string FileName(const std::string& name) {
  std::string out;
  for (char c : name) out.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '-');
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds DATA.PKG CORPUS_FOLDER\n");
    return 2;
  }
  Package package;
  const std::string fault = OpenPackageWithReason(&package, argv[1]);
  if (!fault.empty()) {
    std::fprintf(stderr, "fuzz_seeds: %s: %s\n", argv[1], fault.c_str());
    return 1;
  }
  const std::filesystem::path out = argv[2];
  for (const char* folder : {"image", "wave", "package"}) {
    std::filesystem::create_directories(out / folder);
  }

  // The small package: the version, an empty header text and field, the real names, then one
  // record after another, the last in the long form.
  constexpr uint32_t kKept = 48;
  fuzz::Bytes directory, records;
  std::vector<fuzz::Bytes> payloads;
  int written = 0;
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    const std::string name(package.entryNames[i].get(), package.entryNameLength[i]);
    fuzz::Bytes bytes(package.entryLength[i]);
    static_cast<void>(SeekEntry(&package, i, 0, 0));  // a failed seek shows in the short read
    if (ReadEntry(&package, bytes.data(), 1, static_cast<uint32_t>(bytes.size()), i) !=
        bytes.size()) {
      std::fprintf(stderr, "fuzz_seeds: cannot read \"%s\"\n", name.c_str());
      return 1;
    }
    const std::string lower = Lower(name);
    const char* folder = EndsWith(lower, ".wav")                               ? "wave"
                         : EndsWith(lower, ".jpg") || EndsWith(lower, ".png") ? "image"
                                                                              : nullptr;
    if (folder != nullptr && Write(out / folder / ("data-" + FileName(name)), bytes)) ++written;
    if (bytes.size() > kKept) bytes.resize(kKept);
    payloads.push_back(bytes);
  }

  fuzz::Bytes small;
  fuzz::PutU32(small, 1);
  fuzz::PutU32(small, 0);
  small.insert(small.end(), 10, ' ');
  fuzz::PutU32(small, static_cast<uint32_t>(package.entryCount));
  size_t directorySize = 0;
  for (int32_t i = 1; i <= package.entryCount; ++i) directorySize += 8 + package.entryNameLength[i];
  uint32_t record = static_cast<uint32_t>(small.size() + directorySize);
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    fuzz::PutU32(small, package.entryNameLength[i]);
    small.insert(small.end(), package.entryNames[i].get(),
                 package.entryNames[i].get() + package.entryNameLength[i]);
    fuzz::PutU32(small, record);
    const bool longForm = i == package.entryCount;
    record += static_cast<uint32_t>(payloads[i - 1].size()) + (longForm ? 8 : 4);
  }
  for (int32_t i = 1; i <= package.entryCount; ++i) {
    const fuzz::Bytes& payload = payloads[i - 1];
    fuzz::PutU16(small, 8);
    if (i == package.entryCount) {
      fuzz::PutU16(small, 0xFFFF);
      fuzz::PutU32(small, static_cast<uint32_t>(payload.size()));
    } else {
      fuzz::PutU16(small, static_cast<uint32_t>(payload.size()));
    }
    small.insert(small.end(), payload.begin(), payload.end());
  }
  if (Write(out / "package" / "data-directory.pkg", small)) ++written;
  ClosePackage(&package);
  std::printf("fuzz_seeds: %d seeds from %s\n", written, argv[1]);
  return 0;
}

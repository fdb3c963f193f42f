// SPDX-License-Identifier: MIT
// korvane-pkg check on the built package and on packages with one thing wrong.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "asset_files.h"
#include "pkg/check.h"
#include "pkg/package_writer.h"

namespace asset_test {
namespace {

using Entries = std::map<std::string, std::vector<uint8_t>>;

// The faults check reports, each line without the "korvane-pkg: PATH: " every one begins with;
// a line without it fails the test. On success the one line check prints is in *passed.
std::string Check(const std::string& path, int* status, std::string* passed = nullptr) {
  // CheckPackageFile writes faults to err and its success line to out, so the two are captured
  // apart: only err is turned into the returned text, and out is handed over through passed.
  std::ostringstream out, err;
  *status = CheckPackageFile(path, out, err);
  if (passed != nullptr) *passed = out.str();
  const std::string prefix = "korvane-pkg: " + path + ": ";
  std::istringstream lines(err.str());
  std::string faults;
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 can match only at the start of the line, so this is a starts-with test
    // that does not search further. A line without the prefix fails the test and is also left out
    // of the returned faults.
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    if (line.rfind(prefix, 0) == 0) faults += line.substr(prefix.size()) + "\n";
  }
  return faults;
}

// Entries go in by the map's byte order of names. The file is Data.pkg in the folder each time, so
// a second call with the same folder replaces the first package.
std::string WritePackage(const TempFolder& folder, const Entries& entries) {
  std::vector<pkg::PackageEntry> list;
  for (const auto& [name, bytes] : entries) list.push_back({name, bytes});
  const std::string path = folder.Path() + "/Data.pkg";
  EXPECT_EQ(pkg::WritePackageFile(path, list), "");
  return path;
}

class PackageCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    built_ = ReadPackage(BuiltPackagePath());
    // A fatal assertion here keeps the test body from running, so no test spoils or compares
    // against an incomplete package.
    ASSERT_EQ(built_.size(), 63u) << "the built package should hold the game's 63 files";
  }
  Entries built_;
  TempFolder folder_;
};

TEST_F(PackageCheck, PassesOnTheBuiltPackage) {
  int status = -1;
  std::string passed;
  EXPECT_EQ(Check(BuiltPackagePath(), &status, &passed), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(passed, BuiltPackagePath() + ": 63 entries, all as the game needs them\n");
}

TEST_F(PackageCheck, FindsEntriesWhateverTheCaseOfTheirNames) {
  Entries lower;
  for (const auto& [name, bytes] : built_) {
    std::string folded = name;
    // The cast to unsigned char is needed because tolower is undefined for a negative char other
    // than EOF.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower[folded] = bytes;
  }
  int status = -1;
  EXPECT_EQ(Check(WritePackage(folder_, lower), &status), "");
  EXPECT_EQ(status, 0);
}

// One row of the table: spoil edits a copy of the good entries in place, and must cause exactly
// one reported fault.
struct Fault {
  const char* what;
  std::function<void(Entries&)> spoil;
  std::string line;  // the one line expected; a trailing '*' matches any ending
};

// Throws std::out_of_range when the entry is absent, since at() does not create it.
Clip ClipOf(Entries& entries, const std::string& name) { return ParseWave(entries.at(name)); }

const Fault kFaults[] = {
    {"an entry missing", [](Entries& e) { e.erase("Clam.png"); }, "\"Clam.png\": missing"},
    {"a picture of the wrong size", [](Entries& e) { e["Score.png"] = GreyPng(62, 25, 200); },
     "\"Score.png\": is 62 x 25, the game needs 63 x 25"},
    {"a mask unlike its picture",
     [](Entries& e) { e["Words_Alpha.png"] = GreyPng(205, 64, 255); },
     "\"Words_Alpha.png\": is 205 x 64, the game needs 205 x 65 (the size of \"Words.png\")"},
    {"a WAV at 44100 Hz",
     [](Entries& e) {
       Clip clip = ClipOf(e, "C2.WAV");
       // The byte rate is raised along with the rate, 44100 x 2 bytes = 88200, so the sample rate
       // is the only thing reported.
       clip.rate = 44100;
       clip.bytesPerSecond = 88200;
       e["C2.WAV"] = EncodeWave(clip);
     },
     "\"C2.WAV\": 44100 samples a second, the game needs 11025"},
    {"a stereo WAV",
     [](Entries& e) {
       Clip clip = ClipOf(e, "BANANA.WAV");
       clip.channels = 2;
       // 11025 frames x 2 channels x 2 bytes = 44100, which keeps the byte rate in step with the
       // channel count and leaves one fault.
       clip.bytesPerSecond = 44100;
       e["BANANA.WAV"] = EncodeWave(clip);
     },
     "\"BANANA.WAV\": 2 channels, the game needs 1"},
    {"a WAV whose byte rate disagrees",
     [](Entries& e) {
       Clip clip = ClipOf(e, "G2.WAV");
       // Mono 16-bit sound at 11025 Hz needs 11025 x 2 = 22050, so this is half the right figure
       // while the rate and channels stay correct.
       clip.bytesPerSecond = 11025;
       e["G2.WAV"] = EncodeWave(clip);
     },
     "\"G2.WAV\": declares 11025 bytes a second and 2 a sample frame, the game needs 22050 and 2"},
    {"a WAV without sound data",
     [](Entries& e) {
       std::vector<uint8_t> bytes = e.at("E2.WAV");
       // 12 bytes of RIFF header, 8 of "fmt " chunk header and 16 of format make 36, so the cut
       // falls just before the "data" chunk.
       bytes.resize(36);  // the header and the format, and nothing after
       e["E2.WAV"] = bytes;
     },
     "\"E2.WAV\": has no \"data\" chunk with sound in it"},
    {"a truncated data chunk",
     [](Entries& e) { e.at("F2.WAV").resize(1000); },
     "\"F2.WAV\": its \"data\" chunk announces *"},
    {"a damaged JPEG",
     [](Entries& e) {
       // A reference, so the cut changes the entry itself. The first half keeps the JPEG's opening
       // bytes, so it is still recognised as a JPEG and reported as damaged.
       std::vector<uint8_t>& bytes = e.at("Sky.jpg");
       bytes.resize(bytes.size() / 2);
     },
     "\"Sky.jpg\": is a damaged JPEG *"},
    {"a sound where a picture belongs",
     [](Entries& e) { e["Start.png"] = e.at("A2.WAV"); },
     "\"Start.png\": is neither a PNG nor a JPEG picture"},
};

TEST_F(PackageCheck, NamesTheOneFaultInASpoiltPackage) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.what);
    // A fresh copy for each row, so one row's fault does not carry into the next.
    Entries spoilt = built_;
    fault.spoil(spoilt);
    int status = -1;
    const std::string out = Check(WritePackage(folder_, spoilt), &status);
    EXPECT_EQ(status, 1);
    ASSERT_FALSE(out.empty());
    // The first newline being the last character proves there is a single line.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "exactly one line, got:\n" << out;
    const std::string line = out.substr(0, out.size() - 1);
    if (fault.line.back() == '*') {
      // The '*' is dropped and only that many leading characters are compared, for messages whose
      // ending depends on the data. A shorter line gives a shorter substr and so a mismatch.
      const std::string start = fault.line.substr(0, fault.line.size() - 1);
      EXPECT_EQ(line.substr(0, start.size()), start) << line;
    } else {
      EXPECT_EQ(line, fault.line);
    }
  }
}

TEST_F(PackageCheck, ListsEveryFaultOnItsOwnLine) {
  Entries spoilt = built_;
  spoilt.erase("Sand.jpg");
  spoilt.erase("Small Crowd Cheer.wav");
  spoilt["XButtonA.png"] = GreyPng(16, 17, 255);
  int status = -1;
  // The XButtonA.png fault comes before the Small Crowd Cheer.wav one although the package sorts
  // them the other way, so the expected order is the check's own and not that of the entries.
  EXPECT_EQ(Check(WritePackage(folder_, spoilt), &status),
            "\"Sand.jpg\": missing\n"
            "\"XButtonA.png\": is 16 x 17, the game needs 17 x 17 (the size of \"XButton.png\")\n"
            "\"Small Crowd Cheer.wav\": missing\n");
  EXPECT_EQ(status, 1);
}

TEST_F(PackageCheck, RefusesAFileThatIsNoPackage) {
  const std::string path = folder_.Path() + "/not-a-package";
  { std::ofstream(path) << "hello"; }
  int status = -1;
  const std::string out = Check(path, &status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
}

TEST_F(PackageCheck, TheCommandExitsWithTheCheck) {
  // Standard error is not redirected here, so the output compared below is standard output alone.
  // The failing run further down adds 2>&1 because faults go to standard error.
  const Ran good = RunCommand(std::string("'") + KORVANE_PKG_BINARY + "' check '" +
                              BuiltPackagePath() + "'");
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.output, BuiltPackagePath() + ": 63 entries, all as the game needs them\n");

  Entries spoilt = built_;
  spoilt.erase("Hard_Selected.png");
  const Ran bad = RunCommand(std::string("'") + KORVANE_PKG_BINARY + "' check '" +
                             WritePackage(folder_, spoilt) + "' 2>&1");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.output, "korvane-pkg: " + folder_.Path() + "/Data.pkg: \"Hard_Selected.png\": missing\n");
}

}  // namespace
}  // namespace asset_test

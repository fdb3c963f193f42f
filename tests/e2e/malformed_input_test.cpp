// SPDX-License-Identifier: MIT
// The game against damaged inputs: data packages broken in every field of their directory,
// pictures and sounds that do not decode, and stored settings that are not a value. Each run
// ends with the game's own message and a clean exit, or the game plays on; none crashes or
// hangs, and a stored level beside a bad package survives the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/run_korvane.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using korvane_test::RunOptions;
using korvane_test::RunResult;
using korvane_test::Sandbox;

constexpr const char* kDataFileMessage =
    "File I/O Error: Unable to find the data file.  Please re-install Korvane.";
constexpr const char* kGraphicsMessage =
    "Unable to load graphics: Unable to load graphics required to play Korvane.  Please make "
    "sure you have at least 4MB of free Program memory.";

// Past the logos, a tap on Start, then a board tap and a while of play.
constexpr const char* kScript =
    "wait 12000\nstate\ntap 120 285\nwait 1000\ntap 40 60\nwait 4000\nstate\n";

const std::string kLevelPath = "/SOFTWARE/Orrinworks/Korvane/CurrentLevel";
const std::string kLevelThree = "dword:00000003\n";
const std::string kLevelOne = "dword:00000001\n";

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using korvane_test::PutU32At;
using korvane_test::U32At;

// Where the fields of a package's directory lie.
struct Layout {
  size_t countAt = 0;
  std::vector<size_t> nameLengthAt;  // one per directory entry
  std::vector<size_t> recordOffsetAt;
  size_t directoryEnd = 0;
};

Layout LayoutOf(const Bytes& package) {
  Layout layout;
  const uint32_t textLength = U32At(package, 4);
  layout.countAt = 18 + size_t{textLength};
  const uint32_t count = U32At(package, layout.countAt);
  size_t at = layout.countAt + 4;
  for (uint32_t i = 0; i < count; ++i) {
    layout.nameLengthAt.push_back(at);
    at += 4 + U32At(package, at);
    layout.recordOffsetAt.push_back(at);
    at += 4;
  }
  layout.directoryEnd = at;
  return layout;
}

// The generated package, and the tool that takes it apart and packs it again.
std::string RealPackage() { return std::string(KORVANE_BUILD_DIR) + "/Data.pkg"; }

bool RunTool(const std::vector<std::string>& args) {
  std::string command = KORVANE_PKG_BINARY;
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The real package with one file of it replaced (or its bytes changed), repacked at output.
void RepackWith(const std::string& folder, const std::string& output, const std::string& name,
                const std::function<void(Bytes&)>& edit) {
  ASSERT_TRUE(RunTool({"extract", RealPackage(), folder}));
  const std::string file = folder + "/" + name;
  ASSERT_TRUE(fs::exists(file)) << name << " is not in the package";
  Bytes bytes = ReadBytes(file);
  edit(bytes);
  WriteBytes(file, bytes);
  ASSERT_TRUE(RunTool({"pack", folder, "-o", output}));
}

enum class Outcome {
  kDataFileMessage,  // the missing-data message, exit 0, the script not run
  kGraphicsMessage,  // the graphics message, exit 0
  kPlaysOn,          // no message; past the logos and into a match
};

struct Case {
  std::string name;
  Outcome outcome;
  // Makes the inputs in the sandbox; gives the --data path (empty: the real package).
  std::function<std::string(Sandbox&)> make;
  std::string levelAfter = kLevelThree;  // the CurrentLevel file after the run
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string PackageEdit(Sandbox& box, const std::function<void(Bytes&)>& edit) {
  Bytes bytes = ReadBytes(RealPackage());
  edit(bytes);
  const std::string path = box.Root() + "/Data.pkg";
  WriteBytes(path, bytes);
  return path;
}

std::string FileEdit(Sandbox& box, const std::string& name,
                     const std::function<void(Bytes&)>& edit) {
  const std::string path = box.Root() + "/Data.pkg";
  RepackWith(box.Root() + "/files", path, name, edit);
  return path;
}

// The ten places a package is cut at: in each field of the header, in the directory, at its end,
// in the first record's header, and one byte short of the whole.
struct Cut {
  const char* name;
  size_t (*offset)(const Bytes& package, const Layout& layout);
};

const Cut kCuts[] = {
    {"InTheVersion", [](const Bytes&, const Layout&) -> size_t { return 2; }},
    {"InTheTextLength", [](const Bytes&, const Layout&) -> size_t { return 6; }},
    {"InTheHeaderText",
     [](const Bytes& b, const Layout&) -> size_t { return 8 + U32At(b, 4) / 2; }},
    {"InTheHeaderField", [](const Bytes&, const Layout& l) -> size_t { return l.countAt - 3; }},
    {"InTheEntryCount", [](const Bytes&, const Layout& l) -> size_t { return l.countAt + 2; }},
    {"InTheFirstName", [](const Bytes&, const Layout& l) { return l.nameLengthAt.at(0) + 6; }},
    {"InTheDirectory",
     [](const Bytes&, const Layout& l) { return (l.countAt + l.directoryEnd) / 2; }},
    {"AtTheDirectoryEnd", [](const Bytes&, const Layout& l) { return l.directoryEnd; }},
    {"InTheFirstRecord",
     [](const Bytes& b, const Layout& l) -> size_t {
       return U32At(b, l.recordOffsetAt.at(0)) + 3;
     }},
    {"OneByteShort", [](const Bytes& b, const Layout&) { return b.size() - 1; }},
};

// The size field of a WAV's "data" chunk.
size_t DataSizeAt(const Bytes& wav) {
  for (size_t i = 12; i + 8 <= wav.size(); ++i) {
    if (wav[i] == 'd' && wav[i + 1] == 'a' && wav[i + 2] == 't' && wav[i + 3] == 'a') return i + 4;
  }
  ADD_FAILURE() << "no data chunk";
  return 0;
}

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"PackageMissing", Outcome::kDataFileMessage,
       [](Sandbox& box) { return box.Root() + "/nothing-here/Data.pkg"; }},
      {"PackageEmpty", Outcome::kDataFileMessage,
       [](Sandbox& box) { return PackageEdit(box, [](Bytes& b) { b.clear(); }); }},
      {"PackageIsAFolder", Outcome::kDataFileMessage,
       [](Sandbox& box) {
         fs::create_directories(box.Root() + "/Data.pkg");
         return box.Root() + "/Data.pkg";
       }},
      {"VersionTwo", Outcome::kDataFileMessage,
       [](Sandbox& box) { return PackageEdit(box, [](Bytes& b) { PutU32At(b, 0, 2); }); }},
      {"EntryCount100", Outcome::kDataFileMessage,
       [](Sandbox& box) {
         return PackageEdit(box, [](Bytes& b) { PutU32At(b, LayoutOf(b).countAt, 100); });
       }},
      {"EntryCountMinusOne", Outcome::kDataFileMessage,
       [](Sandbox& box) {
         return PackageEdit(box, [](Bytes& b) { PutU32At(b, LayoutOf(b).countAt, 0xFFFFFFFF); });
       }},
      {"NameLength2To31", Outcome::kDataFileMessage,
       [](Sandbox& box) {
         return PackageEdit(
             box, [](Bytes& b) { PutU32At(b, LayoutOf(b).nameLengthAt.at(0), 1u << 31); });
       }},
      {"RecordOffsetPastTheEnd", Outcome::kDataFileMessage,
       [](Sandbox& box) {
         return PackageEdit(box, [](Bytes& b) {
           const Layout layout = LayoutOf(b);
           PutU32At(b, layout.recordOffsetAt.back(), static_cast<uint32_t>(b.size() + 1000));
         });
       }},
      {"RecordOffsetAtTheLastByte", Outcome::kDataFileMessage,
       [](Sandbox& box) {
         return PackageEdit(box, [](Bytes& b) {
           PutU32At(b, LayoutOf(b).recordOffsetAt.at(0), static_cast<uint32_t>(b.size() - 1));
         });
       }},
      {"PictureReplacedByGarbage", Outcome::kGraphicsMessage,
       [](Sandbox& box) {
         return FileEdit(box, "Sky.jpg", [](Bytes& b) {
           for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 131 + 7);
         });
       }},
      {"JpegCutInHalf", Outcome::kGraphicsMessage,
       [](Sandbox& box) {
         return FileEdit(box, "Sky.jpg", [](Bytes& b) { b.resize(b.size() / 2); });
       }},
      {"PngWithABadChecksum", Outcome::kGraphicsMessage,
       [](Sandbox& box) {
         // The IHDR chunk's CRC: its 13 data bytes start at 16, the CRC follows at 29.
         return FileEdit(box, "Start.png", [](Bytes& b) { b.at(29) ^= 0x5A; });
       }},
      {"PngCutAfterItsHeader", Outcome::kGraphicsMessage,
       [](Sandbox& box) {
         return FileEdit(box, "X_Spinning.png", [](Bytes& b) { b.resize(40); });
       }},
      {"JpegClaiming60000Squared", Outcome::kGraphicsMessage,
       [](Sandbox& box) {
         return FileEdit(box, "Sky.jpg", [](Bytes& b) {
           // The frame header (FFC0 or FFC2): length, precision, then height and width.
           for (size_t i = 2; i + 9 < b.size(); ++i) {
             if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
               b[i + 5] = 0xEA, b[i + 6] = 0x60, b[i + 7] = 0xEA, b[i + 8] = 0x60;
               return;
             }
           }
           ADD_FAILURE() << "Sky.jpg has no frame header";
         });
       }},
      {"PictureOfAnotherSize", Outcome::kPlaysOn,
       [](Sandbox& box) {
         // The 50 x 50 thumbnail stands in for the 240 x 320 backdrop and is enlarged.
         const std::string files = box.Root() + "/files";
         EXPECT_TRUE(RunTool({"extract", RealPackage(), files}));
         fs::copy_file(files + "/Sky_thumb.jpg", files + "/Sky.jpg",
                       fs::copy_options::overwrite_existing);
         EXPECT_TRUE(RunTool({"pack", files, "-o", box.Root() + "/Data.pkg"}));
         return box.Root() + "/Data.pkg";
       }},
      {"EffectShorterThanItsHeader", Outcome::kPlaysOn,
       [](Sandbox& box) { return FileEdit(box, "BANANA.WAV", [](Bytes& b) { b.resize(20); }); }},
      {"NoteShorterThanItsHeader", Outcome::kPlaysOn,
       [](Sandbox& box) { return FileEdit(box, "C2.WAV", [](Bytes& b) { b.resize(35); }); }},
      // The cheer's failure is ignored; the first effect's closes the program with the data
      // file's message, as a missing data file does.
      {"SecondEffectDataLongerThanItsEntry", Outcome::kPlaysOn,
       [](Sandbox& box) {
         return FileEdit(box, "Small Crowd Cheer.wav", [](Bytes& b) {
           PutU32At(b, DataSizeAt(b), static_cast<uint32_t>(b.size() * 50));
         });
       }},
      {"FirstEffectDataLongerThanItsEntry", Outcome::kDataFileMessage,
       [](Sandbox& box) {
         return FileEdit(box, "BANANA.WAV",
                         [](Bytes& b) { PutU32At(b, DataSizeAt(b), 0xFFFFFFF0u); });
       }},
      {"LevelFileEmpty", Outcome::kPlaysOn,
       [](Sandbox& box) {
         WriteBytes(box.SettingsDir() + kLevelPath, {});
         return std::string();
       },
       kLevelOne},
      {"LevelFileBinary", Outcome::kPlaysOn,
       [](Sandbox& box) {
         WriteBytes(box.SettingsDir() + kLevelPath, {0x03, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x0A});
         return std::string();
       },
       kLevelOne},
      {"LevelFileOneMegabyte", Outcome::kPlaysOn,
       [](Sandbox& box) {
         Bytes big(1 << 20, 'a');
         const std::string line = kLevelThree;
         std::copy(line.begin(), line.end(), big.begin());
         WriteBytes(box.SettingsDir() + kLevelPath, big);
         return std::string();
       },
       kLevelOne},
      {"LevelFileIsAFolder", Outcome::kPlaysOn,
       [](Sandbox& box) {
         fs::remove(box.SettingsDir() + kLevelPath);
         fs::create_directories(box.SettingsDir() + kLevelPath);
         return std::string();
       },
       ""},
  };
  for (const Cut& cut : kCuts) {
    cases.push_back({std::string("Truncated") + cut.name, Outcome::kDataFileMessage,
                     [&cut](Sandbox& box) {
                       return PackageEdit(box, [&cut](Bytes& b) {
                         const size_t at = cut.offset(b, LayoutOf(b));
                         ASSERT_LT(at, b.size());
                         b.resize(at);
                       });
                     }});
  }
  return cases;
}

std::string Describe(const RunResult& run) {
  std::string text = "exit " + std::to_string(run.exitStatus) + ", signal " +
                     std::to_string(run.signal) + (run.timedOut ? ", timed out" : "") +
                     "\nstderr: " + run.stderrText;
  for (const std::string& line : run.stdoutLines) text += "\nstdout: " + line;
  return text;
}

class MalformedInput : public ::testing::TestWithParam<Case> {};

TEST_P(MalformedInput, GivesTheGamesOwnMessageOrPlaysOn) {
  ASSERT_TRUE(fs::exists(RealPackage())) << "the build makes " << RealPackage();
  const Case& c = GetParam();
  Sandbox box;
  WriteBytes(box.SettingsDir() + kLevelPath, Bytes(kLevelThree.begin(), kLevelThree.end()));
  const std::string data = c.make(box);
  if (::testing::Test::HasFailure()) return;

  RunOptions options;
  options.timeout = std::chrono::seconds(120);
  const RunResult run =
      box.Run(kScript, {"--data", data.empty() ? RealPackage() : data}, options);
  const std::string what = Describe(run);
  ASSERT_FALSE(run.timedOut) << what;
  ASSERT_EQ(run.signal, 0) << what;
  EXPECT_EQ(run.exitStatus, c.outcome == Outcome::kPlaysOn ? 0 : 1) << what;

  // Before the message, which waits for its OK, one line that names the file, or the entry in
  // it, and the reason.
  const std::string message = c.outcome == Outcome::kDataFileMessage   ? kDataFileMessage
                              : c.outcome == Outcome::kGraphicsMessage ? kGraphicsMessage
                                                                       : "";
  const std::string named = "korvane: " + (data.empty() ? RealPackage() : data) + ": ";
  const std::string first = run.stderrText.substr(0, run.stderrText.find('\n') + 1);
  switch (c.outcome) {
    case Outcome::kDataFileMessage:
      EXPECT_EQ(run.stderrText.substr(first.size()), message + "\n") << what;
      EXPECT_EQ(first.rfind(named, 0), 0u) << what;
      EXPECT_GT(first.size(), named.size() + 1) << what << ": a reason";
      EXPECT_TRUE(run.states.empty()) << what;
      break;
    case Outcome::kGraphicsMessage:
      EXPECT_EQ(run.stderrText.substr(first.size()), message + "\n") << what;
      EXPECT_EQ(first.rfind(named + "entry \"", 0), 0u) << what;
      EXPECT_TRUE(first.find("\" is not a picture\n") != std::string::npos ||
                  first.find("\" is refused: it ") != std::string::npos)
          << what;
      EXPECT_TRUE(run.states.empty()) << what;
      break;
    case Outcome::kPlaysOn:
      EXPECT_EQ(run.stderrText, "") << what;
      ASSERT_EQ(run.states.size(), 2u) << what;
      EXPECT_EQ(run.states[0].Int("logosDone"), 1) << what;
      EXPECT_EQ(run.states[0].Int("running"), 1) << what;
      EXPECT_EQ(run.states[1].Int("gameState"), 1) << what;
      EXPECT_NE(run.states[1].Text("board"), "000000000") << what;
      EXPECT_EQ(run.states[1].Int("unlockedLevel"), c.levelAfter == kLevelThree ? 3 : 1) << what;
      break;
  }

  const std::string level = box.SettingsDir() + kLevelPath;
  if (c.levelAfter.empty()) {
    EXPECT_TRUE(fs::is_directory(level));
  } else {
    const Bytes after = ReadBytes(level);
    EXPECT_EQ(std::string(after.begin(), after.end()), c.levelAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Matrix, MalformedInput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A picture that claims 60000 x 60000 pixels is refused or decoded small: the game's largest
// resident set stays within a few megabytes of a run on the real package.
TEST(MalformedInputMemory, AJpegClaimingAHugeSizeTakesOnlyAFewMegabytes) {
  ASSERT_TRUE(fs::exists(RealPackage())) << "the build makes " << RealPackage();
  Sandbox box;
  const RunResult normal = box.Run("wait 12000\nstate\n", {"--data", RealPackage()});
  ASSERT_EQ(normal.exitStatus, 0) << Describe(normal);

  Case huge;
  for (const Case& c : Cases()) {
    if (c.name == "JpegClaiming60000Squared") huge = c;
  }
  const std::string data = huge.make(box);
  const RunResult run = box.Run("wait 12000\nstate\n", {"--data", data});
  ASSERT_FALSE(run.timedOut);
  ASSERT_EQ(run.signal, 0);
  EXPECT_NE(run.stderrText.find(kGraphicsMessage), std::string::npos) << Describe(run);
  EXPECT_LT(run.peakMemoryKb, normal.peakMemoryKb + 24 * 1024)
      << "normal " << normal.peakMemoryKb << " kB, huge " << run.peakMemoryKb << " kB";
}

}  // namespace

// SPDX-License-Identifier: MIT
// The package is built from code alone: running the generator again gives the same bytes, and
// it refuses to draw the captions in any face but its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "asset_files.h"
#include "pkg/package_writer.h"

namespace asset_test {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::vector<uint8_t>> FilesIn(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return files;
}

std::map<std::string, std::vector<uint8_t>> Generate(const TempFolder& folder, const char* run) {
  const std::string data = folder.Path() + "/" + run + "/data";
  const std::string icons = folder.Path() + "/" + run + "/icons";
  const Ran ran = RunCommand(std::string("'") + KORVANE_ASSETS_BINARY + "' '" + data + "' '" +
                             icons + "' 2>&1");
  EXPECT_EQ(ran.status, 0) << ran.output;
  return FilesIn(data);
}

TEST(AssetBuild, TheSameSourcesGiveTheSameBytes) {
  TempFolder folder;
  const auto first = Generate(folder, "first");
  const auto second = Generate(folder, "second");
  ASSERT_EQ(first.size(), 63u);
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    ASSERT_TRUE(second.count(name)) << name;
    EXPECT_TRUE(bytes == second.at(name)) << name << " differs between two runs";
  }
  // The package the build placed beside the executable is exactly this output, packed.
  std::vector<pkg::PackageEntry> entries;
  for (const auto& [name, bytes] : first) entries.push_back({name, bytes});
  EXPECT_TRUE(pkg::EncodePackage(entries) == ReadFile(BuiltPackagePath()))
      << "Data.pkg is not what the generator makes";
}

TEST(AssetBuild, IconsComeInEverySize) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string path =
        std::string(KORVANE_BUILD_DIR) + "/icons/korvane-" + std::to_string(size) + ".png";
    const Picture icon = DecodePicture(ReadFile(path));
    EXPECT_EQ(icon.width, size) << path;
    EXPECT_EQ(icon.height, size) << path;
  }
}

// A font configuration without DejaVu Sans: fontconfig would offer some other face, or none, and
// the captions would change size, so the generator stops and names the font and its package.
TEST(AssetBuild, WithoutDejaVuSansBoldTheGeneratorStopsAndNamesTheFontToInstall) {
  TempFolder folder;
  const std::string config = folder.Path() + "/fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << folder.Path()
                        << "/cache</cachedir></fontconfig>\n";
  const Ran ran = RunCommand("FONTCONFIG_FILE='" + config + "' '" + KORVANE_ASSETS_BINARY + "' '" +
                             folder.Path() + "/data' '" + folder.Path() + "/icons' 2>&1");
  EXPECT_EQ(ran.status, 1) << ran.output;
  EXPECT_NE(ran.output.find("\"DejaVu Sans Bold\" is not installed"), std::string::npos)
      << ran.output;
  EXPECT_NE(ran.output.find("fonts-dejavu-core"), std::string::npos) << ran.output;
}

}  // namespace
}  // namespace asset_test

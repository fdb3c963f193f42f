// SPDX-License-Identifier: MIT
// `korvane-pkg check` must refuse exactly the pictures the game's decoder cannot show. Held file
// by file over the fuzz corpus, whole and cut short, and for pictures made to waste time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "pkg/check.h"
#include "platform/image_decoder.h"
#include "support/files.h"
#include "support/hostile_pictures.h"
#include "support/image_feed.h"

namespace {

// Whether the game's decoder makes a bitmap of these bytes, as the picture loader asks for one
// of its largest pictures.
bool GameDecodes(const std::vector<uint8_t>& bytes) {
  korvane_test::Feed feed{&bytes};
  uint8_t buffer[1024] = {};
  platform::BitmapHandle bitmap = nullptr;
  platform::DecodeRequest request = korvane_test::LoaderRequest(feed, buffer, &bitmap, 240, 320);
  platform::DecodeImage(&request);
  if (bitmap == nullptr) return false;
  platform::DeleteBitmap(bitmap);
  return true;
}

std::vector<std::string> CorpusPictures() {
  std::vector<std::string> paths;
  const auto folder = std::filesystem::path(KORVANE_SOURCE_DIR) / "fuzz/corpus/image";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class CheckVerdictTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CheckVerdictTest, CheckRefusesAPictureExactlyWhenTheGameCannotDecodeIt) {
  const std::vector<uint8_t> whole = korvane_test::ReadFile(GetParam());
  ASSERT_FALSE(whole.empty()) << GetParam();
  for (size_t keep : {whole.size(), whole.size() - 1, whole.size() / 2, size_t{12}}) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + keep);
    const bool checkPasses = PictureProblem(cut).empty();
    EXPECT_EQ(checkPasses, GameDecodes(cut))
        << "the first " << keep << " of " << whole.size() << " bytes: check says \""
        << PictureProblem(cut) << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CheckVerdictTest, ::testing::ValuesIn(CorpusPictures()),
                         [](const auto& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           std::replace_if(name.begin(), name.end(),
                                           [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

// A PNG whose compressed stream runs on past its last row, and a progressive JPEG of empty
// scans: each used to keep a decoder busy for seconds. Both are refused, by both.
TEST(HostilePictures, AreRefusedByTheGameAndByCheckAlike) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a PNG with 1 MB after its last row", korvane_test::PngWithTrailingData(240, 320, 1 << 20)},
      {"a JPEG with 2000 empty scans", korvane_test::JpegWithEmptyScans(240, 320, 2000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    EXPECT_FALSE(GameDecodes(c.bytes));
    EXPECT_NE(PictureProblem(c.bytes), "");
  }
  // The same pictures without the waste are good ones.
  EXPECT_TRUE(GameDecodes(korvane_test::PngWithTrailingData(240, 320, 0)));
  EXPECT_EQ(PictureProblem(korvane_test::PngWithTrailingData(240, 320, 0)), "");
  EXPECT_TRUE(GameDecodes(korvane_test::JpegWithEmptyScans(240, 320, 0)));
  EXPECT_EQ(PictureProblem(korvane_test::JpegWithEmptyScans(240, 320, 0)), "");
}

}  // namespace

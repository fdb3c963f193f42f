// SPDX-License-Identifier: MIT
// `korvane-pkg check` decodes pictures with its own code; it must refuse exactly the pictures
// the game's decoder cannot show. Held file by file over the fuzz corpus, whole and cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "pkg/check.h"
#include "platform/image_decoder.h"
#include "support/files.h"
#include "support/image_feed.h"

namespace {

// Whether the game's decoder makes a bitmap of these bytes, as the picture loader asks for one.
bool GameDecodes(const std::vector<uint8_t>& bytes) {
  korvane_test::Feed feed{&bytes};
  uint8_t buffer[1024] = {};
  platform::BitmapHandle bitmap = nullptr;
  platform::DecodeRequest request = korvane_test::LoaderRequest(feed, buffer, &bitmap, 16, 16);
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

// Where the two are known to differ today: the game's decoder refuses a PNG that lacks the last
// byte of its end chunk, which check, on libpng's own reader, passes. Listed so that the list
// can only shrink: a case listed here whose two verdicts agree again fails.
bool KnownToDiffer(const std::string& path, size_t keep, size_t size) {
  return std::filesystem::path(path).extension() == ".png" && keep == size - 1;
}

class CheckVerdictTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CheckVerdictTest, CheckRefusesAPictureExactlyWhenTheGameCannotDecodeIt) {
  const std::vector<uint8_t> whole = korvane_test::ReadFile(GetParam());
  ASSERT_FALSE(whole.empty()) << GetParam();
  for (size_t keep : {whole.size(), whole.size() - 1, whole.size() / 2, size_t{12}}) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + keep);
    const bool checkPasses = PictureProblem(cut).empty();
    const bool differ = KnownToDiffer(GetParam(), keep, whole.size());
    EXPECT_EQ(checkPasses != GameDecodes(cut), differ)
        << "the first " << keep << " of " << whole.size() << " bytes: check says \""
        << PictureProblem(cut) << "\"" << (differ ? ", listed as differing" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CheckVerdictTest, ::testing::ValuesIn(CorpusPictures()),
                         [](const auto& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           std::replace_if(name.begin(), name.end(),
                                           [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

}  // namespace

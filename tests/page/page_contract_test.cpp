// SPDX-License-Identifier: MIT
// The roles' contracts on the page's backend, built natively: the page's script is a stand-in
// that plays what it is given at once, and the clock is moved by the test rather than by the
// browser's frames; the page's settings store keeps its items in the stand-in's own storage.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "contract/role_contracts.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_backend.h"

namespace platform::web::page {

// What the stand-in page was asked to do, for the tests that look.
struct StandInPage {
  int framesStarted = 0;
  int framesStopped = 0;
  int rowsDrawn = 0;
  int rect[4] = {};  // the last rectangle put: x, y, width, height
  int stepIn = -1;   // the last time to the next step the page was told
  bool audioOpen = false;
  int audioWrites = 0;
  std::map<std::string, std::string> storage;  // localStorage
};
StandInPage standIn;

void StartFrames() { ++standIn.framesStarted; }
void StopFrames() { ++standIn.framesStopped; }
void ShowMessage(const char*, const char*) {}
void DrawRect(const uint8_t*, int x, int y, int width, int height) {
  standIn.rowsDrawn += height;
  standIn.rect[0] = x;
  standIn.rect[1] = y;
  standIn.rect[2] = width;
  standIn.rect[3] = height;
}
void StepIn(int ms) { standIn.stepIn = ms; }
bool AudioOpen(int, int, int) { return standIn.audioOpen = true; }
void AudioWrite(const uint8_t*, int) { ++standIn.audioWrites; }
void AudioReset() {}
int StorageSet(const std::string& name, const std::string& text) {
  standIn.storage[name] = text;
  return 0;
}
std::optional<std::string> StorageGet(const std::string& name) {
  const auto item = standIn.storage.find(name);
  if (item == standIn.storage.end()) return std::nullopt;
  return item->second;
}
int StorageRemove(const std::string& name) {
  standIn.storage.erase(name);
  return 0;
}

}  // namespace platform::web::page

namespace {

struct PageRoles {
  PageRoles() { platform::web::page::standIn = {}; }
  void Pass(uint32_t ms) { backend.Clock().Clock().Advance(ms); }
  void Idle() { backend.Window().Idle(); }

  platform::web::WebBackend backend;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Page, WindowContract, ::testing::Types<PageRoles>);
INSTANTIATE_TYPED_TEST_SUITE_P(Page, DisplayContract, ::testing::Types<PageRoles>);
INSTANTIATE_TYPED_TEST_SUITE_P(Page, TimersContract, ::testing::Types<PageRoles>);
INSTANTIATE_TYPED_TEST_SUITE_P(Page, WaveOutContract, ::testing::Types<PageRoles>);
INSTANTIATE_TYPED_TEST_SUITE_P(Page, SettingsStoreContract, ::testing::Types<PageRoles>);

// The page's own: the sound card is the page's Web Audio behind the paced device, and only the
// rows a draw changed reach the canvas.
TEST(PageRolesTest, APlayedBufferAndADrawReachThePage) {
  PageRoles roles;
  ASSERT_NE(p::GetWindow().Create("Korvane", RecordingProcedure), nullptr);
  p::WaveFormat format = ClipFormat();
  std::vector<int16_t> samples(1103, 5);
  p::WaveHeader header;
  header.data = reinterpret_cast<uint8_t*>(samples.data());
  header.bufferLength = static_cast<uint32_t>(samples.size() * 2);
  p::WaveHandle handle = nullptr;
  ASSERT_EQ(p::GetWaveOut().Open(&handle, 0, &format, RecordWave, 77), p::kWaveNoError);
  EXPECT_TRUE(platform::web::page::standIn.audioOpen);
  ASSERT_EQ(p::GetWaveOut().Prepare(handle, &header), p::kWaveNoError);
  ASSERT_EQ(p::GetWaveOut().Write(handle, &header), p::kWaveNoError);
  EXPECT_EQ(platform::web::page::standIn.audioWrites, 1);
  roles.Pass(150);
  EXPECT_EQ(p::GetWaveOut().Unprepare(handle, &header), p::kWaveNoError);
  EXPECT_EQ(p::GetWaveOut().Close(handle), p::kWaveNoError);

  p::Display& display = p::GetDisplay();
  ASSERT_TRUE(display.Open());
  display.BeginDraw();
  display.EndDraw();
  EXPECT_EQ(platform::web::page::standIn.rowsDrawn, p::kFrameHeight);  // the canvas is new
  display.BeginDraw()[p::kFrameWidth * 7] = 0xFFFF;
  display.EndDraw();
  EXPECT_EQ(platform::web::page::standIn.rowsDrawn, p::kFrameHeight + 1);  // the row that changed

  // Only the groups of eight pixels that changed are put: their columns, the changed rows.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // x, y
    std::array<int, 4> rect;
  };
  const Case cases[] = {
      {"one pixel inside a group", {{13, 7}}, {8, 7, 8, 1}},
      {"the last column", {{239, 300}}, {232, 300, 8, 1}},
      {"groups apart on rows apart", {{17, 3}, {100, 9}}, {16, 3, 88, 7}},
  };
  uint16_t value = 0x1234;
  for (const Case& c : cases) {
    uint16_t* pixels = display.BeginDraw();
    for (auto [x, y] : c.pixels) pixels[y * p::kFrameWidth + x] = ++value;
    display.EndDraw();
    const int* rect = platform::web::page::standIn.rect;
    EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), c.rect) << c.what;
  }
  // A draw that says where it wrote is looked for only there.
  const int drawn = platform::web::page::standIn.rowsDrawn;
  display.BeginDraw();
  display.EndDrawRows(0, 0);
  EXPECT_EQ(platform::web::page::standIn.rowsDrawn, drawn) << "a still frame puts nothing";
  display.BeginDraw()[50 * p::kFrameWidth + 40] = ++value;
  display.EndDrawRows(40, 20);
  const int* rect = platform::web::page::standIn.rect;
  EXPECT_EQ((std::array<int, 4>{rect[0], rect[1], rect[2], rect[3]}), (std::array<int, 4>{40, 50, 8, 1}));
}
}  // namespace contract

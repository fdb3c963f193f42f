// SPDX-License-Identifier: MIT
// The roles' contracts on the page's backend, built natively: the page's script is a stand-in
// that plays what it is given at once, and the clock is moved by the test rather than by the
// browser's frames; the page's settings store keeps its items in the stand-in's own storage.
#include <map>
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
  bool audioOpen = false;
  int audioWrites = 0;
  std::map<std::string, std::string> storage;  // localStorage
};
StandInPage standIn;

void StartFrames() { ++standIn.framesStarted; }
void StopFrames() { ++standIn.framesStopped; }
void ShowMessage(const char*, const char*) {}
void DrawRows(const uint8_t*, int, int count) { standIn.rowsDrawn += count; }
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
}
}  // namespace contract

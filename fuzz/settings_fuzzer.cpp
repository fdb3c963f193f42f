// SPDX-License-Identifier: MIT
// The settings store's value files: the input is the content of the CurrentLevel file, read
// with ReadSetting. Only one exact "dword:" line of eight lower-case hex digits reads as a
// value; anything else fails, and the repair the game then makes (writing 1) reads back.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/settings.h"
#include "fuzz_support.h"
#include "platform/settings_store.h"

namespace {

const std::string root = fuzz::ScratchFolder() + "/registry";
const std::string keyFolder = root + "/SOFTWARE/Orrinworks/Korvane";

bool IsValueLine(const uint8_t* data, size_t size, uint32_t value) {
  char line[32];
  std::snprintf(line, sizeof line, "dword:%08x\n", value);
  return size == std::strlen(line) && std::memcmp(line, data, size) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::SetSettingsRoot(root);
  std::filesystem::create_directories(keyFolder);
  std::FILE* file = std::fopen((keyFolder + "/CurrentLevel").c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  if (size != 0) FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
  std::fclose(file);

  uint32_t value = 0xDEADBEEF;
  const uint32_t result = app::ReadSetting("CurrentLevel", &value);
  if (result == 0) {
    FUZZ_CHECK(IsValueLine(data, size, value));
    return 0;
  }
  FUZZ_CHECK(result == platform::kSettingsInvalidData);
  FUZZ_CHECK(app::WriteSetting("CurrentLevel", 1) == 0);
  FUZZ_CHECK(app::ReadSetting("CurrentLevel", &value) == 0 && value == 1);
  return 0;
}

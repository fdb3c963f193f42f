// SPDX-License-Identifier: MIT
// The settings store's value files: the input is the content of the CurrentLevel file, read
// with ReadSetting. Only a "dword:" line of eight hex digits, ending in a newline, in CRLF or
// in nothing, reads as a value; anything else fails, and the repair the game then makes
// (writing 1) reads back.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/settings.h"
#include "fuzz_support.h"
#include "platform/settings_store.h"

namespace {

const std::string root = fuzz::ScratchFolder() + "/registry";
const std::string keyFolder = root + "/SOFTWARE/Orrinworks/Korvane";

bool IsValueLine(const uint8_t* data, size_t size, uint32_t value) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string ending = text.size() >= 14 ? text.substr(14) : "";
  if (text.size() < 14 || text.compare(0, 6, "dword:") != 0) return false;
  if (ending != "" && ending != "\n" && ending != "\r\n") return false;
  for (size_t i = 6; i < 14; ++i) {
    if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  return std::strtoul(text.substr(6, 8).c_str(), nullptr, 16) == value;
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

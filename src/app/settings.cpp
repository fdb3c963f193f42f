// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include "platform/settings_store.h"

namespace app {
namespace {

// The three nested keys, each opened or created in turn; nothing is cached between calls.
struct ProgramKey {
  platform::SettingsKey keys[kProgramKeyPath.size()] = {};
  uint32_t disposition = 0;
  uint32_t result = platform::kSettingsOk;

  ProgramKey() {
    platform::SettingsKey parent = nullptr;
    for (size_t i = 0; i < kProgramKeyPath.size(); ++i) {
      result = platform::CreateKey(parent, kProgramKeyPath[i], &keys[i], &disposition);
      if (result != platform::kSettingsOk) return;
      parent = keys[i];
    }
  }
  ~ProgramKey() {
    for (platform::SettingsKey key : keys) {
      if (key != nullptr) platform::CloseKey(key);
    }
  }
  ProgramKey(const ProgramKey&) = delete;
  ProgramKey& operator=(const ProgramKey&) = delete;

  platform::SettingsKey Key() const { return keys[kProgramKeyPath.size() - 1]; }
};

}  // namespace

std::string SettingPath(const char* name) {
  std::string path = platform::SettingsRoot();
  for (const char* key : kProgramKeyPath) path += std::string("/") + key;
  return path + "/" + name;
}

uint32_t ReadSetting(const char* name, uint32_t* destination) {
  ProgramKey program;
  if (program.result != platform::kSettingsOk) return program.result;
  if (program.disposition == platform::kCreatedNewKey) return 1;
  uint32_t type = 0;
  uint32_t size = 4;
  return platform::QueryValue(program.Key(), name, &type, destination, &size);
}

uint32_t WriteSetting(const char* name, uint32_t value) {
  ProgramKey program;
  if (program.result != platform::kSettingsOk) return program.result;
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return platform::SetValue(program.Key(), name, platform::kRegDword, bytes, 4);
}

uint32_t RemoveSetting(const char* name) {
  ProgramKey program;
  if (program.result != platform::kSettingsOk) return program.result;
  return platform::DeleteValue(program.Key(), name);
}

}  // namespace app

// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include "platform/settings_store.h"
#include "platform/stored_level.h"

namespace app {
namespace {

// Keeps numbers as 4-byte values under one nested settings key. Each read, write, raise or removal
// builds its own ProgramKey, which walks this path from the outermost key inward, and gives back
// the walk's error code if a step fails. The keys close when that object leaves scope, so no
// handle outlives the call. The location text is built from the same array, so messages name the
// path that is really used.
constexpr const char* kKeyPath[3] = {"SOFTWARE", "Orrinworks", "Korvane"};

// The three nested keys, each opened or created in turn; nothing is cached between calls.
struct ProgramKey {
  platform::SettingsKey keys[3] = {};
  uint32_t disposition = 0;
  uint32_t result = platform::kSettingsOk;

  // Made where missing, unless only an existing key will do (a removal creates nothing).
  explicit ProgramKey(bool create = true) {
    platform::SettingsKey parent = nullptr;
    for (int i = 0; i < 3; ++i) {
      // CreateKey is handed the same disposition on each pass, so after a full walk it speaks for
      // the innermost key.
      result = create ? platform::CreateKey(parent, kKeyPath[i], &keys[i], &disposition)
                      : platform::OpenKey(parent, kKeyPath[i], &keys[i]);
      // Keys got before the failure stay in the array for the destructor to close; the later ones
      // stay null and are skipped.
      if (result != platform::kSettingsOk) return;
      parent = keys[i];
    }
  }
  ~ProgramKey() {
    for (platform::SettingsKey key : keys) {
      // Closing a key the store handed out cannot fail.
      if (key != nullptr) static_cast<void>(platform::CloseKey(key));
    }
  }
  ProgramKey(const ProgramKey&) = delete;
  ProgramKey& operator=(const ProgramKey&) = delete;

  platform::SettingsKey Key() const { return keys[2]; }
};

uint32_t StoreDword(platform::SettingsKey key, const char* name, uint32_t value) {
  // Lowest byte first, whatever the machine's own order: 0x0102 is stored as 02 01 00 00.
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return platform::SetValue(key, name, platform::kRegDword, bytes, 4);
}

}  // namespace

uint32_t ReadSetting(const char* name, uint32_t* destination) {
  ProgramKey program;
  if (program.result != platform::kSettingsOk) return program.result;
  // A key made by this very call holds no value yet, so the query is skipped and destination stays
  // untouched.
  if (program.disposition == platform::kCreatedNewKey) return 1;
  uint32_t type = 0;
  uint32_t size = 4;
  return platform::QueryValue(program.Key(), name, &type, destination, &size);
}

uint32_t WriteSetting(const char* name, uint32_t value) {
  ProgramKey program;
  if (program.result != platform::kSettingsOk) return program.result;
  return StoreDword(program.Key(), name, value);
}

uint32_t RaiseSetting(const char* name, uint32_t value) {
  ProgramKey program;
  if (program.result != platform::kSettingsOk) return program.result;
  // Without the lock (a file system that has none) the write is still atomic.
  static_cast<void>(platform::LockValue(program.Key(), name));
  uint32_t stored = 0;
  uint32_t type = 0;
  uint32_t size = 4;
  // Read only after the lock is asked for: a level read earlier could be outdated by another
  // game's write before the comparison.
  const uint32_t read = platform::QueryValue(program.Key(), name, &type, &stored, &size);
  const platform::LevelRead now = platform::KindOfLevelRead(read);
  if (!platform::MayStoreLevel(now, platform::LevelFromStored(stored),
                               platform::LevelFromStored(value))) {
    // With 5 stored and 3 offered nothing is written, yet the call succeeds, since the store
    // already holds enough.
    return now == platform::LevelRead::kUnreadable ? read : platform::kSettingsOk;
  }
  return StoreDword(program.Key(), name, value);
}

std::string SettingLocation(const char* name) { return platform::ValueLocation(kKeyPath, name); }

std::string SettingsFaultText(uint32_t result) {
  switch (result) {
    case platform::kSettingsAccessDenied:
      return "permission denied";
    case platform::kSettingsDiskFull:
      return "the disk is full";
    case platform::kSettingsStoppedOnLink:
      return "a key's folder is a symbolic link, which the game refuses to follow";
    case platform::kSettingsIsFolder:
      return "a folder stands where the value should be";
    case platform::kSettingsPathNotFound:
      return "a key's folder cannot be made";
    case platform::kSettingsReadFault:
      return "it cannot be read";
    case platform::kSettingsWriteFault:
      return "it cannot be written";
    // Codes without a case, kSettingsFileNotFound among them, keep their number in the text.
    default:
      return "the settings store is unusable (error " + std::to_string(result) + ")";
  }
}

uint32_t RemoveSetting(const char* name) {
  ProgramKey program(false);
  if (program.result == platform::kSettingsFileNotFound) return program.result;
  if (program.result != platform::kSettingsOk) return program.result;
  return platform::DeleteValue(program.Key(), name);
}

}  // namespace app

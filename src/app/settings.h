// SPDX-License-Identifier: MIT
#pragma once
// The one stored setting, "CurrentLevel": the highest computer level the player has unlocked,
// kept under the key path SOFTWARE / Orrinworks / Korvane of the settings store.
#include <array>
#include <cstdint>
#include <string>

namespace app {

// The program's key, each level a key of the one before, from the store's root.
constexpr std::array<const char*, 3> kProgramKeyPath = {"SOFTWARE", "Orrinworks", "Korvane"};
constexpr const char* kCurrentLevel = "CurrentLevel";

// Where the store keeps the value, as a player would look for it: the root, the key path and
// the name, joined by '/' as the store lays its keys out.
std::string SettingPath(const char* name);

// 0 with the value in destination; 1 when the program's key did not exist before this call;
// otherwise the store's error code (kSettingsFileNotFound for a key without the value).
uint32_t ReadSetting(const char* name, uint32_t* destination);
// 0 on success, otherwise the store's error code of the first step that failed.
uint32_t WriteSetting(const char* name, uint32_t value);
// 0 when the value was there and is gone; kSettingsFileNotFound when there was none; otherwise
// the store's error code.
uint32_t RemoveSetting(const char* name);

}  // namespace app

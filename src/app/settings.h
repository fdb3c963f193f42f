// SPDX-License-Identifier: MIT
#pragma once
// The one stored setting, "CurrentLevel": the highest computer level the player has unlocked,
// kept under the key path SOFTWARE / Orrinworks / Korvane of the settings store.
#include <cstdint>
#include <string>

namespace app {

// The name of the stored level, under the program's key.
inline constexpr const char* kCurrentLevel = "CurrentLevel";

// 0 with the value in destination; 1 when the program's key did not exist before this call;
// otherwise the store's error code (kSettingsFileNotFound for a key without the value).
[[nodiscard]] uint32_t ReadSetting(const char* name, uint32_t* destination);
// 0 on success, otherwise the store's error code of the first step that failed.
[[nodiscard]] uint32_t WriteSetting(const char* name, uint32_t value);
// The write of an unlock: under the value's lock, stores value unless the store already holds a
// level at least as high (both taken as signed numbers), so that two games never lower each
// other's progress. 0 when the store now holds value or more; a stored value that cannot be
// read (permissions) is kept and its read's error code returned; otherwise the write's result.
[[nodiscard]] uint32_t RaiseSetting(const char* name, uint32_t value);
// Where the value lives, for messages.
std::string SettingLocation(const char* name);
// What a failed store call's code means, for messages: "permission denied", "the disk is
// full", ...
std::string SettingsFaultText(uint32_t result);
// 0 when the value was there and is gone; kSettingsFileNotFound when there was none; otherwise
// the store's error code.
[[nodiscard]] uint32_t RemoveSetting(const char* name);

}  // namespace app

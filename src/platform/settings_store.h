// SPDX-License-Identifier: MIT
#pragma once
// The settings store: registry-like keys kept as folders under a root, each value a file in its
// key's folder holding one line such as "dword:00000002".
#include <cstdint>
#include <span>
#include <string>

namespace platform {

using SettingsKey = struct SettingsKeyRecord*;

enum : uint32_t {
  kSettingsOk = 0,
  kSettingsFileNotFound = 2,
  kSettingsPathNotFound = 3,
  kSettingsAccessDenied = 5,
  kSettingsInvalidHandle = 6,
  kSettingsInvalidData = 13,
  kSettingsWriteFault = 29,
  kSettingsReadFault = 30,
  kSettingsInvalidParameter = 87,
  kSettingsDiskFull = 112,
  kSettingsIsFolder = 267,  // a folder stands where a value's file should be
  kSettingsMoreData = 234,
  kSettingsStoppedOnLink = 681,  // a key's folder is a symbolic link: refused, never followed
};

enum : uint32_t {
  kCreatedNewKey = 1,
  kOpenedExistingKey = 2,
};

constexpr uint32_t kRegDword = 4;

// The root of the store (what HKEY_LOCAL_MACHINE stands for). The default is
// ${XDG_CONFIG_HOME:-$HOME/.config}/korvane/registry.
void SetSettingsRoot(const std::string& folder);
std::string SettingsRoot();
std::string DefaultSettingsRoot();
// Why a root given with --settings cannot be this store's, or empty when it can be.
std::string SettingsRootFault(const std::string& folder);
// What --help says of --settings on this system.
std::string SettingsRootHelp();
// Where the value name of the key path (from the root down) lives, as messages name it: the
// root, each key and the name, joined by the system's separator, "/" or "\\"
// (settings_text.cpp).
std::string ValueLocation(std::span<const char* const> keyPath, const std::string& name);

// parent nullptr is the root. Creates the key's folder when missing. A key whose folder is a
// symbolic link gives kSettingsStoppedOnLink, here and in OpenKey.
[[nodiscard]] uint32_t CreateKey(SettingsKey parent, const std::string& subKey, SettingsKey* key,
                                 uint32_t* disposition);
// Opens a key that is there, creating nothing: kSettingsFileNotFound when it is missing.
[[nodiscard]] uint32_t OpenKey(SettingsKey parent, const std::string& subKey, SettingsKey* key);
// Only 32-bit values are kept (type kRegDword, size 4); others give kSettingsInvalidParameter.
// Always written as "dword:" and eight lower-case digits with a newline, atomically. Leftover
// temporary files of an interrupted write of the value are removed: any of them when the key
// holds the value's lock (no other writer can be between making its file and renaming it),
// otherwise only those old enough that no writer can still be using them.
[[nodiscard]] uint32_t SetValue(SettingsKey key, const std::string& name, uint32_t type,
                                const void* data, uint32_t size);
// size: in, the buffer's size; out, the value's size. A value larger than the buffer gives
// kSettingsMoreData; data nullptr only reports the size. A value file that is not one
// well-formed "dword:" line gives kSettingsInvalidData; a line without its final newline, with
// CRLF or with upper-case digits is well formed too.
[[nodiscard]] uint32_t QueryValue(SettingsKey key, const std::string& name, uint32_t* type,
                                  void* data, uint32_t* size);
// Removes the value's file: kSettingsOk, or kSettingsFileNotFound when there was none.
[[nodiscard]] uint32_t DeleteValue(SettingsKey key, const std::string& name);
// Holds the value against other games until CloseKey: an exclusive advisory lock, so that a
// read and the write that depends on it see no other write between them. Waits for the lock.
// kSettingsOk, or the error code when the lock could not be had (writes then stay atomic, but
// may race with another game's).
[[nodiscard]] uint32_t LockValue(SettingsKey key, const std::string& name);
[[nodiscard]] uint32_t CloseKey(SettingsKey key);

}  // namespace platform

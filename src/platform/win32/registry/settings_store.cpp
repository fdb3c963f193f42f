// SPDX-License-Identifier: MIT
// The settings store on Windows is the registry itself, under HKEY_CURRENT_USER (the game
// installs per user, so it never needs the rights HKEY_LOCAL_MACHINE would). A value that is
// not a 4-byte REG_DWORD reads as malformed, as a damaged value file does elsewhere.
#include <windows.h>

#include <memory>

#include "platform/printable.h"
#include "platform/settings_medium.h"
#include "platform/settings_text.h"
#include "platform/win32/wide.h"

namespace platform {

struct SettingsKeyRecord {
  HKEY key = nullptr;
  HANDLE lock = nullptr;  // the value's mutex while LockValue holds it
};

namespace {

// A key's record is the handle the caller holds: made here, freed by CloseKey. Made before its
// fields are, as the heap that the state lines report depends on the order.
SettingsKey NewHandle() { return std::make_unique<SettingsKeyRecord>().release(); }

constexpr char kCurrentUser[] = "HKEY_CURRENT_USER";

// The key below HKEY_CURRENT_USER that stands for the store's root (--settings), else empty.
std::string RootSubKey() {
  const std::string root = SettingsRoot();
  const std::string prefix = std::string(kCurrentUser) + "\\";
  return root.rfind(prefix, 0) == 0 ? root.substr(prefix.size()) : std::string();
}

uint32_t Result(LSTATUS status) { return static_cast<uint32_t>(status); }

}  // namespace

// --settings names a key below HKEY_CURRENT_USER, so that tests keep their levels apart.
void SpellSettingsRoot(std::string* root) {
  std::string key = *root;
  for (char& c : key) {
    if (c == '/') c = '\\';
  }
  const std::string prefix = std::string(kCurrentUser) + "\\";
  if (key.rfind(prefix, 0) == 0) key.erase(0, prefix.size());
  *root = key == kCurrentUser || key.empty() ? std::string(kCurrentUser) : prefix + key;
}

// A key path, not a folder: a drive, a share or a step up would only make keys of those names.
std::string SettingsRootFault(const std::string& folder) {
  const std::string given = "--settings \"" + PrintablePath(folder) + "\"";
  if (folder.size() >= 2 && folder[1] == ':') {
    return given + " is a folder; on Windows it names a registry key below HKEY_CURRENT_USER, " +
           "such as Software\\KorvaneTests";
  }
  if (folder.rfind("\\\\", 0) == 0 || folder.rfind("//", 0) == 0) {
    return given + " is a network path; on Windows it names a registry key below " +
           "HKEY_CURRENT_USER";
  }
  std::string part;
  for (size_t i = 0; i <= folder.size(); ++i) {
    if (i < folder.size() && folder[i] != '\\' && folder[i] != '/') {
      part += folder[i];
      continue;
    }
    if (part == "." || part == "..") {
      return given + " has a \"" + part + "\" part; a registry key path goes down only";
    }
    part.clear();
  }
  return {};
}

std::string SettingsRootHelp() {
  return "the registry key below HKEY_CURRENT_USER that stands for the settings' root "
         "(default: HKEY_CURRENT_USER itself, whose SOFTWARE\\Orrinworks\\Korvane holds the "
         "level); "
         "a drive's path or a .. part is refused";
}

std::string DefaultSettingsRoot() { return kCurrentUser; }

uint32_t OpenMediumKey(SettingsKey parent, const std::string& subKey, bool create, SettingsKey* key,
                       bool* created) {
  auto open = [create](HKEY base, const std::string& name, HKEY* opened, DWORD* how) {
    if (!create) {
      return RegOpenKeyExW(base, win32::Widen(name).c_str(), 0, KEY_READ | KEY_WRITE, opened);
    }
    return RegCreateKeyExW(base, win32::Widen(name).c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                           nullptr, opened, how);
  };
  HKEY base = HKEY_CURRENT_USER;
  HKEY root = nullptr;
  const std::string rootSubKey = RootSubKey();
  if (parent != nullptr) {
    base = parent->key;
  } else if (!rootSubKey.empty()) {
    const LSTATUS status = open(HKEY_CURRENT_USER, rootSubKey, &root, nullptr);
    if (status != ERROR_SUCCESS) return Result(status);
    base = root;
  }
  HKEY opened = nullptr;
  DWORD how = 0;
  const LSTATUS status = open(base, subKey, &opened, &how);
  if (root != nullptr) RegCloseKey(root);
  if (status != ERROR_SUCCESS) return Result(status);  // ERROR_FILE_NOT_FOUND when missing
  *key = NewHandle();
  (*key)->key = opened;
  *created = how == REG_CREATED_NEW_KEY;
  return kSettingsOk;
}

uint32_t WriteMediumValue(SettingsKey key, const std::string& name, uint32_t value) {
  const DWORD stored = value;
  return Result(RegSetValueExW(key->key, win32::Widen(name).c_str(), 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&stored), sizeof stored));
}

uint32_t ReadMediumValue(SettingsKey key, const std::string& name, uint32_t* value) {
  // Read whole into a buffer of its own, so that a value of another type or size is told as
  // malformed rather than handed out in part.
  DWORD storedType = 0;
  BYTE bytes[8] = {};
  DWORD length = sizeof bytes;
  const LSTATUS status =
      RegQueryValueExW(key->key, win32::Widen(name).c_str(), nullptr, &storedType, bytes, &length);
  if (status == ERROR_FILE_NOT_FOUND) return kSettingsFileNotFound;
  if (status == ERROR_ACCESS_DENIED) return kSettingsAccessDenied;
  if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return kSettingsReadFault;
  if (status == ERROR_MORE_DATA || storedType != REG_DWORD || length != 4) {
    return kSettingsInvalidData;
  }
  *value = DwordFromBytes(bytes);
  return kSettingsOk;
}

uint32_t RemoveMediumValue(SettingsKey key, const std::string& name) {
  return Result(RegDeleteValueW(key->key, win32::Widen(name).c_str()));
}

// The registry has no locks of its own: a named mutex per value, in the user's session, stands
// for the value's lock, as every copy of the game names it alike.
uint32_t LockMediumValue(SettingsKey key, const std::string& name) {
  if (key->lock != nullptr) return kSettingsOk;
  const std::wstring mutexName =
      L"Local\\Orrinworks.Korvane.Settings." + win32::Widen(SettingsRoot() + "." + name);
  std::wstring safe = mutexName;
  for (size_t i = 6; i < safe.size(); ++i) {
    if (safe[i] == L'\\') safe[i] = L'/';  // a backslash would name a namespace
  }
  HANDLE mutex = CreateMutexW(nullptr, FALSE, safe.c_str());
  if (mutex == nullptr) return Result(static_cast<LSTATUS>(GetLastError()));
  // An abandoned mutex (a game that died holding it) is ours all the same.
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return kSettingsAccessDenied;
  }
  key->lock = mutex;
  return kSettingsOk;
}

void CloseMediumKey(SettingsKey key) {
  const std::unique_ptr<SettingsKeyRecord> record(key);
  if (record->lock != nullptr) {
    ReleaseMutex(record->lock);
    CloseHandle(record->lock);
  }
  RegCloseKey(record->key);
}

}  // namespace platform

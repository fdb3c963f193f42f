// SPDX-License-Identifier: MIT
// The settings store's calls over the backend's medium (settings_medium.h): the arguments
// checked, the caller's bytes made a value and handed back, and the root, once for every
// medium.
#include "platform/settings_store.h"

#include "platform/settings_medium.h"
#include "platform/settings_text.h"

namespace platform {
namespace {

// Set by --settings, as the medium names it; empty means the default root.
std::string settingsRootOverride;

// A null parent goes through unchecked, since it stands for the root. *key is cleared before the
// name is looked at, so a refused name leaves nullptr there and not an old handle.
uint32_t OpenChecked(SettingsKey parent, const std::string& subKey, bool create, SettingsKey* key,
                     bool* created) {
  if (key == nullptr) return kSettingsInvalidParameter;
  *key = nullptr;
  if (!IsPlainName(subKey)) return kSettingsInvalidParameter;
  return OpenMediumKey(parent, subKey, create, key, created);
}

}  // namespace

void SetSettingsRoot(const std::string& folder) {
  settingsRootOverride = folder;
  // Empty stays empty, as SettingsRoot takes that for no override and goes back to the default.
  if (!folder.empty()) SpellSettingsRoot(&settingsRootOverride);
}

std::string SettingsRoot() {
  return settingsRootOverride.empty() ? DefaultSettingsRoot() : settingsRootOverride;
}

uint32_t CreateKey(SettingsKey parent, const std::string& subKey, SettingsKey* key,
                   uint32_t* disposition) {
  bool created = false;
  const uint32_t result = OpenChecked(parent, subKey, true, key, &created);
  // Written only on success, so a failed call leaves the caller's disposition as it was.
  if (result == kSettingsOk && disposition != nullptr) {
    *disposition = created ? kCreatedNewKey : kOpenedExistingKey;
  }
  return result;
}

uint32_t OpenKey(SettingsKey parent, const std::string& subKey, SettingsKey* key) {
  bool created = false;
  return OpenChecked(parent, subKey, false, key, &created);
}

uint32_t SetValue(SettingsKey key, const std::string& name, uint32_t type, const void* data,
                  uint32_t size) {
  if (key == nullptr) return kSettingsInvalidHandle;
  // DwordFromBytes reads four bytes with no check of its own, so null data and other sizes must
  // stop here.
  if (!IsPlainName(name) || type != kRegDword || size != 4 || data == nullptr) {
    return kSettingsInvalidParameter;
  }
  return WriteMediumValue(key, name, DwordFromBytes(data));
}

uint32_t QueryValue(SettingsKey key, const std::string& name, uint32_t* type, void* data,
                    uint32_t* size) {
  if (key == nullptr) return kSettingsInvalidHandle;
  // SetValue refuses such a name, so the answer is that no value is there, not that the argument
  // is bad.
  if (!IsPlainName(name)) return kSettingsFileNotFound;
  // HandOutDword reads *size whenever data is given. With both null the call still tells whether a
  // well-formed value is there.
  if (data != nullptr && size == nullptr) return kSettingsInvalidParameter;
  uint32_t value = 0;
  const uint32_t result = ReadMediumValue(key, name, &value);
  return result == kSettingsOk ? HandOutDword(value, type, data, size) : result;
}

uint32_t DeleteValue(SettingsKey key, const std::string& name) {
  if (key == nullptr) return kSettingsInvalidHandle;
  if (!IsPlainName(name)) return kSettingsFileNotFound;
  return RemoveMediumValue(key, name);
}

uint32_t LockValue(SettingsKey key, const std::string& name) {
  if (key == nullptr) return kSettingsInvalidHandle;
  // Locking may create a file named after the value, so a bad name is an argument error here,
  // unlike in QueryValue and DeleteValue.
  if (!IsPlainName(name)) return kSettingsInvalidParameter;
  return LockMediumValue(key, name);
}

uint32_t CloseKey(SettingsKey key) {
  if (key == nullptr) return kSettingsInvalidHandle;
  // The record is freed here and a lock it holds ends with it, so the caller must not use or close
  // the handle again.
  CloseMediumKey(key);
  return kSettingsOk;
}

}  // namespace platform

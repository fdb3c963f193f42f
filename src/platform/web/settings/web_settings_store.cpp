// SPDX-License-Identifier: MIT
// The settings store in the browser: each value an item of localStorage named by the path its
// file would have under the store's root ("korvane/registry/SOFTWARE/.../CurrentLevel"), holding
// the same "dword:" line; a key is an item of its own, its path with a final '/'. A write the
// browser refuses (private mode, a full quota) is a failed write.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/settings_store.h"
#include "platform/settings_text.h"

namespace platform {

struct SettingsKeyRecord {
  std::string path;
};

namespace {

// A key's record is the handle the caller holds: made here, freed by CloseKey. Made before its
// fields are, as the heap that the state lines report depends on the order.
SettingsKey NewHandle() { return std::make_unique<SettingsKeyRecord>().release(); }

std::string settingsRootOverride;

// 0 stored, 1 refused (a full quota), 2 no storage at all (a browser that blocks site data
// throws on the mere access). The page says once that progress will not be kept.
EM_JS(int, StorageSet, (const char* name, const char* text), {
  let storage = null;
  try {
    storage = window.localStorage;
  } catch (e) {
    storage = null;
  }
  let result = 2;
  if (storage) {
    try {
      storage.setItem(UTF8ToString(name), UTF8ToString(text));
      result = 0;
    } catch (e) {
      result = 1;
    }
  }
  if (result !== 0 && Module.page && Module.page.storageRefused) Module.page.storageRefused();
  return result;
});

// The item's text, malloc'd, or null when there is none or storage cannot be read.
EM_JS(char*, StorageGet, (const char* name), {
  let text = null;
  try {
    text = window.localStorage.getItem(UTF8ToString(name));
  } catch (e) {
    text = null;
  }
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

std::unique_ptr<char, decltype(&std::free)> Get(const std::string& name) {
  return {StorageGet(name.c_str()), &std::free};
}

}  // namespace

void SetSettingsRoot(const std::string& folder) { settingsRootOverride = folder; }

// Any folder will do.
std::string SettingsRootFault(const std::string&) { return {}; }

std::string SettingsRootHelp() {
  return "root of the settings store in the page's storage (default: korvane/registry)";
}

std::string SettingsRoot() {
  return settingsRootOverride.empty() ? DefaultSettingsRoot() : settingsRootOverride;
}

std::string DefaultSettingsRoot() { return "korvane/registry"; }

uint32_t CreateKey(SettingsKey parent, const std::string& subKey, SettingsKey* key,
                   uint32_t* disposition) {
  if (key == nullptr) return kSettingsInvalidParameter;
  *key = nullptr;
  if (!IsPlainName(subKey)) return kSettingsInvalidParameter;
  const std::string path = (parent != nullptr ? parent->path : SettingsRoot()) + "/" + subKey;
  const bool existed = Get(path + "/") != nullptr;
  if (!existed) {
    const int stored = StorageSet((path + "/").c_str(), "");
    if (stored != 0) return stored == 1 ? kSettingsAccessDenied : kSettingsPathNotFound;
  }
  *key = NewHandle();
  (*key)->path = path;
  if (disposition != nullptr) *disposition = existed ? kOpenedExistingKey : kCreatedNewKey;
  return kSettingsOk;
}

uint32_t OpenKey(SettingsKey parent, const std::string& subKey, SettingsKey* key) {
  if (key == nullptr) return kSettingsInvalidParameter;
  *key = nullptr;
  if (!IsPlainName(subKey)) return kSettingsInvalidParameter;
  const std::string path = (parent != nullptr ? parent->path : SettingsRoot()) + "/" + subKey;
  if (Get(path + "/") == nullptr) return kSettingsFileNotFound;
  *key = NewHandle();
  (*key)->path = path;
  return kSettingsOk;
}

uint32_t SetValue(SettingsKey key, const std::string& name, uint32_t type, const void* data,
                  uint32_t size) {
  if (key == nullptr) return kSettingsInvalidHandle;
  if (!IsPlainName(name) || type != kRegDword || size != 4 || data == nullptr) {
    return kSettingsInvalidParameter;
  }
  const uint32_t value = DwordFromBytes(data);
  const int stored = StorageSet((key->path + "/" + name).c_str(), DwordLine(value).c_str());
  return stored == 0 ? kSettingsOk : kSettingsWriteFault;
}

uint32_t QueryValue(SettingsKey key, const std::string& name, uint32_t* type, void* data,
                    uint32_t* size) {
  if (key == nullptr) return kSettingsInvalidHandle;
  if (!IsPlainName(name)) return kSettingsFileNotFound;
  if (data != nullptr && size == nullptr) return kSettingsInvalidParameter;
  const auto text = Get(key->path + "/" + name);
  if (text == nullptr) return kSettingsFileNotFound;
  uint32_t value = 0;
  const std::string line(text.get());
  if (!ParseDwordLine(line.data(), line.size(), &value)) return kSettingsInvalidData;
  return HandOutDword(value, type, data, size);
}

// A page's program runs on one thread, and a read and the write after it run without a pause
// in between, so no other page's write can come between them.
uint32_t LockValue(SettingsKey key, const std::string& name) {
  if (key == nullptr) return kSettingsInvalidHandle;
  return IsPlainName(name) ? kSettingsOk : kSettingsInvalidParameter;
}

uint32_t CloseKey(SettingsKey key) {
  if (key == nullptr) return kSettingsInvalidHandle;
  const std::unique_ptr<SettingsKeyRecord> record(key);
  return kSettingsOk;
}

}  // namespace platform

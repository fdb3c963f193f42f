// SPDX-License-Identifier: MIT
// The settings store in the browser: each value an item of localStorage named by the path its
// file would have under the store's root ("korvane/registry/SOFTWARE/.../CurrentLevel"), holding
// the same "dword:" line; a key is an item of its own, its path with a final '/'. A write the
// browser refuses (private mode, a full quota) is a failed write.
#include <memory>

#include "platform/settings_medium.h"
#include "platform/settings_text.h"
#include "platform/web/page_calls.h"

namespace platform {

struct SettingsKeyRecord {
  std::string path;
};

namespace {

// A key's record is the handle the caller holds: made here, freed by CloseMediumKey. Made
// before its fields are, as the heap that the state lines report depends on the order.
SettingsKey NewHandle() { return std::make_unique<SettingsKeyRecord>().release(); }

}  // namespace

void SpellSettingsRoot(std::string*) {}  // item names begin with the root as given

// Any folder will do.
std::string SettingsRootFault(const std::string&) { return {}; }

std::string SettingsRootHelp() {
  return "root of the settings store in the page's storage (default: korvane/registry)";
}

std::string DefaultSettingsRoot() { return "korvane/registry"; }

uint32_t OpenMediumKey(SettingsKey parent, const std::string& subKey, bool create, SettingsKey* key,
                       bool* created) {
  const std::string path = (parent != nullptr ? parent->path : SettingsRoot()) + "/" + subKey;
  const bool existed = web::page::StorageGet(path + "/").has_value();
  if (!existed && !create) return kSettingsFileNotFound;
  if (!existed) {
    const int stored = web::page::StorageSet(path + "/", "");
    if (stored != 0) return stored == 1 ? kSettingsAccessDenied : kSettingsPathNotFound;
  }
  *key = NewHandle();
  (*key)->path = path;
  *created = !existed;
  return kSettingsOk;
}

uint32_t WriteMediumValue(SettingsKey key, const std::string& name, uint32_t value) {
  return web::page::StorageSet(key->path + "/" + name, DwordLine(value)) == 0 ? kSettingsOk
                                                                              : kSettingsWriteFault;
}

uint32_t ReadMediumValue(SettingsKey key, const std::string& name, uint32_t* value) {
  const std::optional<std::string> line = web::page::StorageGet(key->path + "/" + name);
  if (!line) return kSettingsFileNotFound;
  return ParseDwordLine(line->data(), line->size(), value) ? kSettingsOk : kSettingsInvalidData;
}

uint32_t RemoveMediumValue(SettingsKey key, const std::string& name) {
  const std::string item = key->path + "/" + name;
  if (!web::page::StorageGet(item)) return kSettingsFileNotFound;
  return web::page::StorageRemove(item) == 0 ? kSettingsOk : kSettingsWriteFault;
}

// A page's program runs on one thread, and a read and the write after it run without a pause
// in between, so no other page's write can come between them.
uint32_t LockMediumValue(SettingsKey, const std::string&) { return kSettingsOk; }

void CloseMediumKey(SettingsKey key) { const std::unique_ptr<SettingsKeyRecord> record(key); }

}  // namespace platform

// SPDX-License-Identifier: MIT
#pragma once
// What a backend's settings store provides: the medium that keeps the values (files and
// folders, the browser's localStorage, the registry). It opens a key, and reads, writes,
// removes and locks one value in it; the store's calls (settings_store.h) check their
// arguments, turn the caller's bytes into a value and back and keep the root above it
// (settings_store.cpp), so that a medium never sees a bad name, a null handle or a value of
// another type. Each backend defines SettingsKeyRecord, the medium's own record of an opened
// key, made by OpenMediumKey and freed by CloseMediumKey.
#include <cstdint>
#include <string>

#include "platform/settings_store.h"

namespace platform {

// The root, as messages name it, is DefaultSettingsRoot() (settings_store.h) when --settings
// names none, else the folder --settings names, in the medium's own spelling: changed in place.
void SpellSettingsRoot(std::string* root);

// Opens subKey (a plain name) below parent, nullptr being the root, into *key; with create it
// is made where missing (and its parents, for the root), *created telling whether it was.
// kSettingsFileNotFound when it is missing and create is false.
[[nodiscard]] uint32_t OpenMediumKey(SettingsKey parent, const std::string& subKey, bool create,
                                     SettingsKey* key, bool* created);
// The value's 32 bits: kSettingsOk, kSettingsFileNotFound when there is none,
// kSettingsInvalidData when what is kept is not one well-formed value, or the medium's fault.
[[nodiscard]] uint32_t ReadMediumValue(SettingsKey key, const std::string& name, uint32_t* value);
// Replaces the value at once: a crash leaves the old value or the new, never a part.
[[nodiscard]] uint32_t WriteMediumValue(SettingsKey key, const std::string& name, uint32_t value);
// kSettingsOk, or kSettingsFileNotFound when there was none.
[[nodiscard]] uint32_t RemoveMediumValue(SettingsKey key, const std::string& name);
// Holds the value against other games until the key is closed (LockValue's promise).
[[nodiscard]] uint32_t LockMediumValue(SettingsKey key, const std::string& name);
void CloseMediumKey(SettingsKey key);

}  // namespace platform

// SPDX-License-Identifier: MIT
#include "platform/web/page_calls.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace platform::web::page {
namespace {

// Carries calls from the program to the page's script and to localStorage. The EM_JS functions
// have JavaScript bodies, and the functions of the page namespace wrap them in C++ types. Text and
// pixels cross as addresses in the program's memory, which the script decodes or views there.
// Storage exceptions are caught in the script and come back as result codes or null.
EM_JS(void, JsStartFrames, (), { Module.page.startFrames(); });
EM_JS(void, JsStopFrames, (), { Module.page.stopFrames(); });
EM_JS(void, JsShowMessage, (const char* caption, const char* text),
      { Module.page.message(UTF8ToString(caption), UTF8ToString(text)); });
// The page draws the rectangle from the frame at rgba in the program's memory, without a copy.
EM_JS(void, JsDrawRect, (const uint8_t* rgba, int x, int y, int width, int height),
      { Module.page.drawRect(HEAPU8.buffer, rgba, x, y, width, height); });
EM_JS(void, JsStepIn, (int ms), { Module.page.stepIn(ms); });
EM_JS(int, JsAudioOpen, (int rate, int channels, int bits),
      { return Module.page.audioOpen(rate, channels, bits) ? 1 : 0; });
// The slice is a copy, so the script's samples stay as they are when the caller reuses its buffer:
// data 1000 with length 4 copies bytes 1000 to 1003.
EM_JS(void, JsAudioWrite, (const uint8_t* data, int length),
      { Module.page.audioWrite(HEAPU8.slice(data, data + length)); });
EM_JS(void, JsAudioReset, (), { Module.page.audioReset(); });

// JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(int, JsStorageSet, (const char* name, const char* text), {
  let storage = null;
  try {
    // This has a try of its own to tell the failures apart: a throw here leaves result at 2, while
    // one from setItem makes it 1.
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
EM_JS(char*, JsStorageGet, (const char* name), {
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

EM_JS(int, JsStorageRemove, (const char* name), {
  try {
    // Removing an item that does not exist does not throw, so that also gives 0.
    window.localStorage.removeItem(UTF8ToString(name));
    return 0;
  } catch (e) {
    return 2;
  }
});
// clang-format on

}  // namespace

void StartFrames() { JsStartFrames(); }
void StopFrames() { JsStopFrames(); }
void ShowMessage(const char* caption, const char* text) { JsShowMessage(caption, text); }
void DrawRect(const uint8_t* rgba, int x, int y, int width, int height) {
  JsDrawRect(rgba, x, y, width, height);
}
void StepIn(int ms) { JsStepIn(ms); }
bool AudioOpen(int rate, int channels, int bits) { return JsAudioOpen(rate, channels, bits) != 0; }
void AudioWrite(const uint8_t* data, int length) { JsAudioWrite(data, length); }
void AudioReset() { JsAudioReset(); }

int StorageSet(const std::string& name, const std::string& text) {
  return JsStorageSet(name.c_str(), text.c_str());
}

std::optional<std::string> StorageGet(const std::string& name) {
  // The script allocated this text with malloc, so it is released with free, after the return
  // value has been copied from it. An item with empty text is still a one-byte buffer, not null,
  // and so gives an empty string rather than nullopt.
  const std::unique_ptr<char, decltype(&std::free)> text(JsStorageGet(name.c_str()), &std::free);
  if (text == nullptr) return std::nullopt;
  return std::string(text.get());
}

int StorageRemove(const std::string& name) { return JsStorageRemove(name.c_str()); }

}  // namespace platform::web::page

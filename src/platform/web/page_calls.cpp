// SPDX-License-Identifier: MIT
#include "platform/web/page_calls.h"

#include <emscripten.h>

namespace platform::web::page {
namespace {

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
EM_JS(void, JsAudioWrite, (const uint8_t* data, int length),
      { Module.page.audioWrite(HEAPU8.slice(data, data + length)); });
EM_JS(void, JsAudioReset, (), { Module.page.audioReset(); });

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

}  // namespace platform::web::page

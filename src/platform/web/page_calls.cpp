// SPDX-License-Identifier: MIT
#include "platform/web/page_calls.h"

#include <emscripten.h>

namespace platform::web::page {
namespace {

EM_JS(void, JsStartFrames, (), { Module.page.startFrames(); });
EM_JS(void, JsStopFrames, (), { Module.page.stopFrames(); });
EM_JS(void, JsShowMessage, (const char* caption, const char* text),
      { Module.page.message(UTF8ToString(caption), UTF8ToString(text)); });
// The page draws the rows from the frame at rgba in the program's memory, without a copy.
EM_JS(void, JsDrawRows, (const uint8_t* rgba, int first, int count),
      { Module.page.drawRows(HEAPU8.buffer, rgba, first, count); });
EM_JS(int, JsAudioOpen, (int rate, int channels, int bits),
      { return Module.page.audioOpen(rate, channels, bits) ? 1 : 0; });
EM_JS(void, JsAudioWrite, (const uint8_t* data, int length),
      { Module.page.audioWrite(HEAPU8.slice(data, data + length)); });
EM_JS(void, JsAudioReset, (), { Module.page.audioReset(); });
EM_JS(void, JsSocketOpen, (int id, const char* url), { Module.page.socketOpen(id, UTF8ToString(url)); });
EM_JS(void, JsSocketSend, (int id, const char* text),
      { Module.page.socketSend(id, UTF8ToString(text)); });
EM_JS(void, JsSocketClose, (int id), { Module.page.socketClose(id); });

}  // namespace

void StartFrames() { JsStartFrames(); }
void StopFrames() { JsStopFrames(); }
void ShowMessage(const char* caption, const char* text) { JsShowMessage(caption, text); }
void DrawRows(const uint8_t* rgba, int first, int count) { JsDrawRows(rgba, first, count); }
bool AudioOpen(int rate, int channels, int bits) { return JsAudioOpen(rate, channels, bits) != 0; }
void AudioWrite(const uint8_t* data, int length) { JsAudioWrite(data, length); }
void AudioReset() { JsAudioReset(); }
void SocketOpen(int id, const char* url) { JsSocketOpen(id, url); }
void SocketSend(int id, const char* text) { JsSocketSend(id, text); }
void SocketClose(int id) { JsSocketClose(id); }

}  // namespace platform::web::page

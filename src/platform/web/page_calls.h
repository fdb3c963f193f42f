// SPDX-License-Identifier: MIT
#pragma once
// What the page's roles ask of the page, its script's functions: page_calls.cpp in the browser,
// a stand-in of the tests' own where the roles are built natively.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::web::page {

// The page's timer, which calls the program's frame step at each step's deadline, started
// and stopped.
void StartFrames();
void StopFrames();
// An in-page dialog; the game goes on at once.
void ShowMessage(const char* caption, const char* text);
// A rectangle of the widened frame (240 x 320 RGBA pixels at rgba) drawn into the canvas.
void DrawRect(const uint8_t* rgba, int x, int y, int width, int height);
// The next frame step falls due in ms: the page's timer is set for then, if not sooner.
void StepIn(int ms);
// Web Audio in the game's format; false when the page has none.
bool AudioOpen(int rate, int channels, int bits);
// A buffer scheduled behind what is playing.
void AudioWrite(const uint8_t* data, int length);
// Whatever is scheduled, stopped.
void AudioReset();

// localStorage. An item set: 0 stored, 1 refused (a full quota), 2 no storage at all (a browser
// that blocks site data throws on the mere access); the page says once that progress will not
// be kept.
int StorageSet(const std::string& name, const std::string& text);
// The item's text, or nothing when there is none or storage cannot be read.
std::optional<std::string> StorageGet(const std::string& name);
// The item removed: 0, or 2 when storage cannot be reached.
int StorageRemove(const std::string& name);

}  // namespace platform::web::page

// SPDX-License-Identifier: MIT
#pragma once
// The event trace: one JSON object a line for each moment the game marks (a move, a round's
// outcome, a change of screen, a sound started), each with the tick it happened at. Nothing
// happens, and nothing is formatted, while no trace file is open.
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/output_file.h"

namespace platform::trace {

struct TraceState {
  std::unique_ptr<OutputFile> file;
  std::string fault;  // the first write that failed; nothing is written after it
  // Told of every event's line as well (the page's screen reader announcements), file or not.
  std::function<void(const std::string& line)> listener;
};
extern TraceState traceState;

struct Field {
  template <std::integral T>
  Field(const char* name, T value) : name(name), value(static_cast<int64_t>(value)) {}
  Field(const char* name, std::string_view value) : name(name), value(value) {}
  const char* name;
  std::variant<int64_t, std::string_view> value;
};

// Starts writing to path, which the trace replaces when it is closed; empty on success, else
// "cannot write PATH: REASON".
[[nodiscard]] std::string Open(const std::string& path);
// Puts the trace in place and closes it; nothing is written after. Empty, or the first fault.
[[nodiscard]] std::string Close();
// Closes the trace without putting it in place, for a run refused before it began.
void Discard();
// Empty while every line has been written.
inline const std::string& Fault() { return traceState.fault; }
inline bool Enabled() { return traceState.file != nullptr || traceState.listener != nullptr; }
inline void SetListener(std::function<void(const std::string& line)> listener) {
  traceState.listener = std::move(listener);
}

// The line of one event: {"tick":T,"event":"move","mark":1,"cell":4}
std::string Line(uint32_t tick, std::string_view event, std::initializer_list<Field> fields);

// Writes one event at the present tick count.
void WriteEvent(std::string_view event, std::initializer_list<Field> fields);
inline void Event(std::string_view event, std::initializer_list<Field> fields = {}) {
  if (Enabled()) WriteEvent(event, fields);
}

}  // namespace platform::trace

// SPDX-License-Identifier: MIT
#include "platform/trace.h"

#include "platform/timers.h"

namespace platform::trace {

TraceState traceState;

namespace {

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

bool Open(const std::string& path) {
  Close();
  traceState.file = std::fopen(path.c_str(), "w");
  return traceState.file != nullptr;
}

void Close() {
  if (traceState.file == nullptr) return;
  std::fclose(traceState.file);
  traceState.file = nullptr;
}

std::string Line(uint32_t tick, std::string_view event, std::initializer_list<Field> fields) {
  std::string line = "{\"tick\":" + std::to_string(tick) + ",\"event\":";
  AppendString(line, event);
  for (const Field& field : fields) {
    line += ',';
    AppendString(line, field.name);
    line += ':';
    if (const auto* number = std::get_if<int64_t>(&field.value)) {
      line += std::to_string(*number);
    } else {
      AppendString(line, std::get<std::string_view>(field.value));
    }
  }
  line += "}\n";
  return line;
}

void WriteEvent(std::string_view event, std::initializer_list<Field> fields) {
  const std::string line = Line(GetTickCount(), event, fields);
  std::fwrite(line.data(), 1, line.size(), traceState.file);
  // Line by line, so that a trace read while the game runs, or after a crash, is whole.
  std::fflush(traceState.file);
}

}  // namespace platform::trace

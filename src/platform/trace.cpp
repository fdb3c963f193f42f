// SPDX-License-Identifier: MIT
#include "platform/trace.h"

#include "platform/timers.h"

namespace platform::trace {

// Holds the one open trace and turns events into JSON lines for it. WriteEvent needs an open file,
// which Event makes sure of; Line only builds the text and touches no shared state. The first
// failed write drops the file, which turns tracing off, while its fault stays for Fault and Close
// to report.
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

std::string Open(const std::string& path) {
  static_cast<void>(Close());  // a trace still open is given up for the new one
  traceState.fault.clear();  // the listener stays
  auto file = std::make_unique<OutputFile>();
  if (std::string fault = file->Open(path); !fault.empty()) return fault;
  traceState.file = std::move(file);
  return {};
}

std::string Close() {
  // After a failed write the file is already gone, and the fault kept from then is the answer.
  if (traceState.file == nullptr) return traceState.fault;
  std::string fault = traceState.file->Close();
  if (traceState.fault.empty()) traceState.fault = fault;
  traceState.file.reset();
  return traceState.fault;
}

void Discard() { traceState.file.reset(); }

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
  if (traceState.listener) traceState.listener(line);
  if (traceState.file == nullptr) return;
  // Unbuffered, line by line, so that a crash leaves whole lines in the temporary file.
  if (std::string fault = traceState.file->Write(line); !fault.empty()) {
    traceState.fault = fault;
    traceState.file.reset();  // a trace with a hole in it is not put in place
  }
}

}  // namespace platform::trace

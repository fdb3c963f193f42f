// SPDX-License-Identifier: MIT
#include <algorithm>

#include "pkg/commands.h"
#include "pkg/package_writer.h"
#include "platform/folder.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/same_file.h"

namespace {

std::string Quoted(const std::string& name) { return "\"" + platform::Printable(name) + "\""; }

// Only regular files are packed, and links are never followed, not even those that stay
// inside the folder: what is packed is exactly what the folder holds.
std::string WhyNotPacked(platform::EntryType type) {
  switch (type) {
    case platform::EntryType::kRegular:
      return {};
    case platform::EntryType::kLink:
      return "a symbolic link";
    case platform::EntryType::kFolder:
      return "a folder";
    case platform::EntryType::kFifo:
      return "a FIFO";
    case platform::EntryType::kDevice:
      return "a device";
    case platform::EntryType::kSocket:
      return "a socket";
    case platform::EntryType::kOther:
      break;
  }
  return "not a regular file";
}

// Copies exactly size bytes of the file at path into out through buffer, and refuses a file
// that has changed since its size was taken: one that ends early, grows, or was written to.
std::string CopyExactly(const std::string& path, const std::string& name, uint64_t size,
                        platform::OutputFile& out, std::vector<char>& buffer) {
  platform::InputOptions options;
  options.followLinks = false;
  int fd = -1;
  uint64_t opened = 0;
  if (std::string fault = platform::OpenRegularFile(path, options, &fd, &opened); !fault.empty()) {
    return "cannot read " + platform::PrintablePath(path) + ": " + fault;
  }
  const auto before = platform::StampOf(fd);
  const std::string changed = Quoted(name) + " changed while it was packed";
  std::string fault = opened != size ? changed : std::string();
  std::string reason;
  for (uint64_t left = size; fault.empty() && left > 0;) {
    const int64_t got = platform::ReadSome(
        fd, buffer.data(), static_cast<size_t>(std::min<uint64_t>(left, buffer.size())), &reason);
    if (got < 0) fault = "cannot read " + platform::PrintablePath(path) + ": " + reason;
    if (got == 0) fault = changed;  // it ended early
    if (!fault.empty()) break;
    fault = out.Write(buffer.data(), static_cast<size_t>(got));
    left -= static_cast<uint64_t>(got);
  }
  // Nothing may follow the size taken, and the file must not have been written meanwhile.
  char extra = 0;
  const int64_t more = fault.empty() ? platform::ReadSome(fd, &extra, 1, &reason) : 0;
  if (more < 0) {
    fault = "cannot read " + platform::PrintablePath(path) + ": " + reason;
  } else if (fault.empty() && (more != 0 || !before || platform::StampOf(fd) != before)) {
    fault = changed;
  }
  platform::CloseInput(fd);
  return fault;
}

}  // namespace

int PackFolder(const std::string& folder, const std::string& output, std::ostream& err) {
  // Refused before anything is read, so a bad output costs nothing.
  if (std::string fault = platform::TargetFault(output); !fault.empty()) {
    err << "korvane-pkg: pack: cannot write " << platform::PrintablePath(output) << ": " << fault
        << "\n";
    return 1;
  }
  const auto outputIdentity = platform::IdentifyFile(output);

  std::vector<platform::FolderEntry> entries;
  if (std::string fault = platform::ListFolder(folder, &entries); !fault.empty()) {
    err << "korvane-pkg: pack: cannot read " << Quoted(folder) << ": " << fault << "\n";
    return 1;
  }
  // Byte order, so the same folder always gives the same package.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });

  // Every name and size is judged before a byte is read, so an oversized folder fails fast;
  // the bytes are then streamed from each file to the package, never held whole.
  std::vector<pkg::EntryPlan> plan;
  std::vector<std::string> paths;
  for (const platform::FolderEntry& entry : entries) {
    const std::string& name = entry.name;
    const std::string path = platform::JoinPath(folder, name);
    std::string why = WhyNotPacked(entry.type);
    // A name this system cannot open as it is spelt (on Windows "a.txt." is "a.txt").
    if (why.empty()) why = platform::SystemNameFault(name);
    if (!why.empty()) {
      err << "korvane-pkg: pack: skipped " << Quoted(name) << ": " << why << "\n";
      continue;
    }
    if (outputIdentity && platform::IdentifyFile(path) == outputIdentity) {
      err << "korvane-pkg: pack: skipped " << Quoted(name) << ": it is the package being written\n";
      continue;
    }
    plan.push_back({name, entry.size});
    paths.push_back(path);
    if (std::string fault = pkg::CheckPlan(plan); !fault.empty()) {
      err << "korvane-pkg: pack: " << fault << "\n";
      return 1;
    }
  }

  platform::OutputFile out;
  std::string fault = out.Open(output);
  if (fault.empty()) {
    const std::vector<uint8_t> head = pkg::EncodeDirectory(plan);
    fault = out.Write(head.data(), head.size());
  }
  std::vector<char> buffer(pkg::kCopyBuffer);
  for (size_t i = 0; i < plan.size() && fault.empty(); ++i) {
    const std::vector<uint8_t> record = pkg::RecordHead(plan[i].size);
    fault = out.Write(record.data(), record.size());
    if (fault.empty()) fault = CopyExactly(paths[i], plan[i].name, plan[i].size, out, buffer);
  }
  if (fault.empty()) fault = out.Close();
  if (!fault.empty()) {
    err << "korvane-pkg: pack: " << fault << "\n";
    return 1;  // the half-made package is removed with out
  }
  return 0;
}

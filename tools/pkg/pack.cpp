// SPDX-License-Identifier: MIT
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "pkg/commands.h"
#include "pkg/package_writer.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/same_file.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& name) { return "\"" + platform::Printable(name) + "\""; }

// Only regular files are packed, and links are never followed, not even those that stay
// inside the folder: what is packed is exactly what the folder holds.
std::string WhyNotPacked(const struct stat& info) {
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a FIFO";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  if (S_ISSOCK(info.st_mode)) return "a socket";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  return {};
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
    return "cannot read " + platform::Printable(path) + ": " + fault;
  }
  struct stat before {};
  ::fstat(fd, &before);
  const std::string changed = Quoted(name) + " changed while it was packed";
  std::string fault = opened != size ? changed : std::string();
  for (uint64_t left = size; fault.empty() && left > 0;) {
    const ssize_t got = ::read(fd, buffer.data(), static_cast<size_t>(std::min<uint64_t>(left, buffer.size())));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fault = "cannot read " + platform::Printable(path) + ": " + std::strerror(errno);
    if (got == 0) fault = changed;  // it ended early
    if (!fault.empty()) break;
    fault = out.Write(buffer.data(), static_cast<size_t>(got));
    left -= static_cast<uint64_t>(got);
  }
  // Nothing may follow the size taken, and the file must not have been written meanwhile.
  struct stat after {};
  char extra = 0;
  const ssize_t more = fault.empty() ? ::read(fd, &extra, 1) : 0;
  if (more < 0) {
    fault = "cannot read " + platform::Printable(path) + ": " + std::strerror(errno);
  } else if (fault.empty() && (more != 0 || ::fstat(fd, &after) != 0 ||
                               after.st_size != before.st_size ||
                               after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
                               after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)) {
    fault = changed;
  }
  ::close(fd);
  return fault;
}

}  // namespace

int PackFolder(const std::string& folder, const std::string& output, std::ostream& err) {
  // Refused before anything is read, so a bad output costs nothing.
  if (std::string fault = platform::TargetFault(output); !fault.empty()) {
    err << "korvane-pkg: pack: cannot write " << platform::Printable(output) << ": " << fault
        << "\n";
    return 1;
  }
  const auto outputIdentity = platform::IdentifyFile(output);

  std::error_code error;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) {
    err << "korvane-pkg: pack: cannot read " << Quoted(folder) << ": " << error.message() << "\n";
    return 1;
  }
  // Byte order, so the same folder always gives the same package.
  std::sort(names.begin(), names.end());

  // Every name and size is judged before a byte is read, so an oversized folder fails fast;
  // the bytes are then streamed from each file to the package, never held whole.
  std::vector<pkg::EntryPlan> plan;
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    const std::string path = (fs::path(folder) / name).string();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) continue;  // gone since the folder was listed
    if (std::string why = WhyNotPacked(info); !why.empty()) {
      err << "korvane-pkg: pack: skipped " << Quoted(name) << ": " << why << "\n";
      continue;
    }
    if (outputIdentity && platform::IdentifyFile(path) == outputIdentity) {
      err << "korvane-pkg: pack: skipped " << Quoted(name) << ": it is the package being written\n";
      continue;
    }
    plan.push_back({name, static_cast<uint64_t>(info.st_size)});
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

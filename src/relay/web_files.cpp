// SPDX-License-Identifier: MIT
#include "relay/web_files.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace relay {

namespace fs = std::filesystem;

namespace {

// Pairs a file extension, dot included, with the content type sent for it.
struct Type {
  std::string_view extension;
  std::string_view type;
};
constexpr std::array<Type, 12> kTypes = {{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".wasm", "application/wasm"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".txt", "text/plain; charset=utf-8"},
    {".pkg", "application/octet-stream"},
}};

// Only plain names below the folder: no "..", no hidden names, no backslashes or NULs.
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  // '%' is refused because paths are not percent-decoded here: "/a%20b.png" finds nothing even if
  // "a b.png" exists.
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos ||
      path.find('%') != std::string_view::npos) {
    return false;
  }
  size_t at = 1;
  while (at <= path.size()) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    // Only the first character of a part counts: "/a/.b" is refused at its second part, while
    // "/a/b..c" passes.
    if (!part.empty() && part.front() == '.') return false;
    at = end + 1;
  }
  return true;
}

}  // namespace

std::optional<WebFile> FindWebFile(const std::string& folder, std::string_view path) {
  if (folder.empty() || !SafePath(path)) return std::nullopt;
  std::string relative(path.substr(1));
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  const fs::path file = fs::path(folder) / relative;
  std::error_code error;
  // A missing file and a directory both give none: "/art" does not find the folder "art", but
  // "/art/" finds its index.html.
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  // Reads the whole file anew for each request, so a changed file shows at once. An empty file
  // still counts as found, with empty content.
  content << in.rdbuf();
  WebFile found{content.str(), "application/octet-stream"};
  const std::string extension = file.extension().string();
  // The match is exact and case-sensitive: "logo.PNG" keeps the octet-stream default.
  for (const Type& t : kTypes) {
    if (extension == t.extension) found.type = t.type;
  }
  return found;
}

}  // namespace relay

// SPDX-License-Identifier: MIT
#pragma once
// The page's files that `--web DIR` serves beside the relay.
#include <optional>
#include <string>
#include <string_view>

namespace relay {

struct WebFile {
  std::string content;
  std::string type;
};

// The file a request's path names under folder ("/" is index.html); none when the folder is
// not set, the file is not there, or the path would leave the folder.
std::optional<WebFile> FindWebFile(const std::string& folder, std::string_view path);

}  // namespace relay

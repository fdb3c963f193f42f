// SPDX-License-Identifier: MIT
#pragma once
// A folder of its own under the system's temporary folder, removed with everything in it when
// the object goes. A folder that cannot be made is a test failure.
#include <string>

namespace korvane_test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // A name inside the folder.
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace korvane_test

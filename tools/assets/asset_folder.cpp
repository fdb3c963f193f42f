// SPDX-License-Identifier: MIT
#include "asset_folder.h"

#include <stdexcept>

#include "image_files.h"
#include "platform/output_file.h"

namespace art {

// Each method joins path and name with a slash, so name is relative to the folder and carries its
// own extension. Nothing here creates the folder.
void AssetFolder::Png(const std::string& name, const Pixels& pixels) const {
  WritePng(path + "/" + name, pixels);
}

void AssetFolder::Jpeg(const std::string& name, const Pixels& pixels, int quality) const {
  WriteJpeg(path + "/" + name, pixels, quality);
}

void AssetFolder::Bytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::string file = path + "/" + name;
  // An empty string means the write succeeded; any other text is the fault, thrown so that a
  // failed write cannot pass unnoticed.
  if (std::string fault = platform::WriteFileSafely(file, bytes.data(), bytes.size());
      !fault.empty()) {
    throw std::runtime_error(fault);
  }
}

void AssetFolder::MaskedPng(const std::string& name, const std::string& maskName,
                            const Canvas& canvas) const {
  Png(name, MaskedColour(canvas));
  Png(maskName, AlphaMask(canvas));
}

}  // namespace art

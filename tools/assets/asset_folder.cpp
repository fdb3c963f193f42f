// SPDX-License-Identifier: MIT
#include "asset_folder.h"

#include <fstream>
#include <stdexcept>

#include "image_files.h"

namespace art {

void AssetFolder::Png(const std::string& name, const Pixels& pixels) const {
  WritePng(path + "/" + name, pixels);
}

void AssetFolder::Jpeg(const std::string& name, const Pixels& pixels, int quality) const {
  WriteJpeg(path + "/" + name, pixels, quality);
}

void AssetFolder::Bytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
  const std::string file = path + "/" + name;
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write \"" + file + "\"");
}

void AssetFolder::MaskedPng(const std::string& name, const std::string& maskName,
                            const Canvas& canvas) const {
  Png(name, MaskedColour(canvas));
  Png(maskName, AlphaMask(canvas));
}

}  // namespace art

// SPDX-License-Identifier: MIT
#pragma once
// The folder the generator fills: each file named as the game asks for it.
#include <cstdint>
#include <string>
#include <vector>

#include "surface.h"

namespace art {

struct AssetFolder {
  std::string path;

  void Png(const std::string& name, const Pixels& pixels) const;
  // Quality 93 keeps the backgrounds clean; pictures whose black must stay exactly black (it
  // is transparent in the game) need 100, where the compression leaves no ringing round edges.
  void Jpeg(const std::string& name, const Pixels& pixels, int quality = 93) const;
  void Bytes(const std::string& name, const std::vector<uint8_t>& bytes) const;
  // A picture with its mask file: the colour under name, the mask under maskName.
  void MaskedPng(const std::string& name, const std::string& maskName,
                 const Canvas& canvas) const;
};

// Each draws one group of the game's files into the folder.
void DrawBackgrounds(const AssetFolder& folder);
void DrawMarks(const AssetFolder& folder);
void DrawScore(const AssetFolder& folder);
void DrawWords(const AssetFolder& folder);
void DrawButtons(const AssetFolder& folder);
void DrawBoardPieces(const AssetFolder& folder);
void DrawLogos(const AssetFolder& folder);
// The program's icons (not in the package), one PNG a size.
void DrawIcons(const AssetFolder& folder);
void SynthesiseNotes(const AssetFolder& folder);
void SynthesiseEffects(const AssetFolder& folder);

}  // namespace art

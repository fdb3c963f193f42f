// SPDX-License-Identifier: MIT
// korvane-assets OUT_DIR ICON_DIR: draws and synthesises every picture and sound of Data.pkg into
// OUT_DIR and the program's icons into ICON_DIR. The same sources always give the same bytes.
#include <exception>
#include <filesystem>
#include <iostream>

#include "asset_folder.h"
#include "fonts.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: korvane-assets OUT_DIR ICON_DIR\n";
    return 2;
  }
  try {
    const art::AssetFolder data{argv[1]};
    const art::AssetFolder icons{argv[2]};
    std::filesystem::create_directories(data.path);
    std::filesystem::create_directories(icons.path);
    art::LoadFonts();
    art::DrawBackgrounds(data);
    art::DrawMarks(data);
    art::DrawScore(data);
    art::DrawWords(data);
    art::DrawButtons(data);
    art::DrawBoardPieces(data);
    art::DrawLogos(data);
    art::DrawIcons(icons);
    art::ReleaseFonts();
    art::SynthesiseNotes(data);
    art::SynthesiseEffects(data);
  } catch (const std::exception& error) {
    std::cerr << "korvane-assets: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

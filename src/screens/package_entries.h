// SPDX-License-Identifier: MIT
#pragma once
// Every entry the game reads from its data package: each picture at the size it is decoded to,
// each mask at the size of its picture, and each sound. Scene loading, `korvane-pkg check` and
// the tests' package builder all work from this one table.
#include <cstdint>
#include <string_view>

namespace screens {

enum class EntryKind { kPicture, kMask, kSound };

struct PackageEntryNeed {
  const char* name;
  EntryKind kind;
  uint16_t width = 0;  // pictures and masks only
  uint16_t height = 0;
  const char* picture = nullptr;  // for a mask, the picture it belongs to
};

// The scene pictures in load order, the logos, the tune's notes and the two effects.
// clang-format off
inline constexpr PackageEntryNeed kPackageEntries[] = {
    {"Sky.jpg", EntryKind::kPicture, 240, 320},
    {"Ocean.jpg", EntryKind::kPicture, 240, 320},
    {"Sand.jpg", EntryKind::kPicture, 240, 320},
    {"Score.png", EntryKind::kPicture, 63, 25},
    {"Score_Alpha.png", EntryKind::kMask, 63, 25, "Score.png"},
    {"Sky_thumb.jpg", EntryKind::kPicture, 50, 50},
    {"Ocean_thumb.jpg", EntryKind::kPicture, 50, 50},
    {"Sand_thumb.jpg", EntryKind::kPicture, 50, 50},
    {"X_Spinning.png", EntryKind::kPicture, 500, 50},
    {"Starfish.png", EntryKind::kPicture, 1000, 50},
    {"Scorpion.png", EntryKind::kPicture, 1000, 50},
    {"X_Spinning_Alpha.png", EntryKind::kMask, 500, 50, "X_Spinning.png"},
    {"Starfish_Alpha.png", EntryKind::kMask, 1000, 50, "Starfish.png"},
    {"Scorpion_Alpha.png", EntryKind::kMask, 1000, 50, "Scorpion.png"},
    {"O_Spinning.png", EntryKind::kPicture, 500, 50},
    {"Clam.png", EntryKind::kPicture, 500, 50},
    {"Cactus.png", EntryKind::kPicture, 1000, 50},
    {"O_Spinning_Alpha.png", EntryKind::kMask, 500, 50, "O_Spinning.png"},
    {"Clam_Alpha.png", EntryKind::kMask, 500, 50, "Clam.png"},
    {"Cactus_Alpha.png", EntryKind::kMask, 1000, 50, "Cactus.png"},
    {"Small_X_Spinning.png", EntryKind::kPicture, 25, 25},
    {"Small_Starfish.png", EntryKind::kPicture, 25, 25},
    {"Small_Scorpion.png", EntryKind::kPicture, 25, 25},
    {"Small_X_Spinning_Alpha.png", EntryKind::kMask, 25, 25, "Small_X_Spinning.png"},
    {"Small_Starfish_Alpha.png", EntryKind::kMask, 25, 25, "Small_Starfish.png"},
    {"Small_Scorpion_Alpha.png", EntryKind::kMask, 25, 25, "Small_Scorpion.png"},
    {"Small_O_Spinning.png", EntryKind::kPicture, 25, 25},
    {"Small_Clam.png", EntryKind::kPicture, 25, 25},
    {"Small_Cactus.png", EntryKind::kPicture, 25, 25},
    {"Small_O_Spinning_Alpha.png", EntryKind::kMask, 25, 25, "Small_O_Spinning.png"},
    {"Small_Clam_Alpha.png", EntryKind::kMask, 25, 25, "Small_Clam.png"},
    {"Small_Cactus_Alpha.png", EntryKind::kMask, 25, 25, "Small_Cactus.png"},
    {"2-Player_Selected.png", EntryKind::kPicture, 47, 24},
    {"Easy_Selected.png", EntryKind::kPicture, 47, 24},
    {"Medium_Selected.png", EntryKind::kPicture, 47, 24},
    {"Hard_Selected.png", EntryKind::kPicture, 47, 24},
    {"2-Player_Deselected.png", EntryKind::kPicture, 47, 24},
    {"Easy_Deselected.png", EntryKind::kPicture, 47, 24},
    {"Medium_Deselected.png", EntryKind::kPicture, 47, 24},
    {"Hard_Deselected.png", EntryKind::kPicture, 47, 24},
    {"Start.png", EntryKind::kPicture, 100, 50},
    {"StartA.png", EntryKind::kMask, 100, 50, "Start.png"},
    {"Words.png", EntryKind::kPicture, 205, 65},
    {"Words_Alpha.png", EntryKind::kMask, 205, 65, "Words.png"},
    {"Selection.png", EntryKind::kPicture, 52, 52},
    {"XButton.png", EntryKind::kPicture, 17, 17},
    {"XButtonA.png", EntryKind::kMask, 17, 17, "XButton.png"},
    {"Divider_Horizontal.png", EntryKind::kPicture, 230, 4},
    {"Divider_Vertical.png", EntryKind::kPicture, 4, 230},
    {"BackButton.png", EntryKind::kPicture, 36, 22},
    {"BackButton_Alpha.png", EntryKind::kMask, 36, 22, "BackButton.png"},
    {"Fernhollow.png", EntryKind::kPicture, 240, 84},
    {"Orrinworks.png", EntryKind::kPicture, 223, 79},
    {"C2.WAV", EntryKind::kSound},
    {"D2.WAV", EntryKind::kSound},
    {"E2.WAV", EntryKind::kSound},
    {"F2.WAV", EntryKind::kSound},
    {"G2.WAV", EntryKind::kSound},
    {"A2.WAV", EntryKind::kSound},
    {"B2.WAV", EntryKind::kSound},
    {"C3.WAV", EntryKind::kSound},
    {"BANANA.WAV", EntryKind::kSound},
    {"Small Crowd Cheer.wav", EntryKind::kSound},
};
// clang-format on

// The entry of that name; nullptr when the game reads no such entry.
constexpr const PackageEntryNeed* FindPackageEntry(std::string_view name) {
  for (const PackageEntryNeed& entry : kPackageEntries) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

}  // namespace screens

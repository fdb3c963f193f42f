#include "app/game_keys.h"

#include <algorithm>
#include <functional>

#include "app/back_key.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "game/board.h"
#include "game/match_state.h"
#include "platform/wave_out.h"
#include "platform/window.h"

namespace app {
namespace {

// The cells are squares this wide, one beside the other, whose right and bottom edges are the
// ones taps are tested against.
constexpr uint16_t kCellSize = game::CellHitTable[1].right - game::CellHitTable[0].right;

// A tap at the middle of the cell a keypad digit stands for: 7 8 9 the top row, 1 2 3 the
// bottom one. Only the game screen has cells; on the selection screen the same point would
// press whatever button lies there.
void TapCellOfDigit(int digit) {
  if (!shellState.running || game::matchState.gameState == game::kSelectionScreen) return;
  const int row = 2 - (digit - 1) / 3;
  const int column = (digit - 1) % 3;
  const game::CellEdges edges = game::CellHitTable[row * 3 + column];
  const intptr_t centre = platform::PointParam(edges.right - kCellSize / 2,
                                               edges.bottom - kCellSize / 2);
  platform::Window& window = platform::GetWindow();
  window.Send(platform::kMsgLButtonDown, platform::kKeyLButton, centre);
  window.Send(platform::kMsgLButtonUp, 0, centre);
}

struct GameKey {
  std::string name;
  std::function<void()> press;
};

std::vector<GameKey> MakeKeys() {
  std::vector<GameKey> keys;
  for (int digit = 1; digit <= 9; ++digit) {
    keys.push_back({std::to_string(digit), [digit] { TapCellOfDigit(digit); }});
    keys.push_back({"kp" + std::to_string(digit), [digit] { TapCellOfDigit(digit); }});
  }
  keys.push_back({"enter", PressStartKey});
  keys.push_back({"kp-enter", PressStartKey});
  keys.push_back({"space", PressStartKey});
  keys.push_back({"escape", PressBackKey});
  keys.push_back({"m", [] { platform::SetSoundMuted(!platform::SoundMuted()); }});
  keys.push_back({"ctrl+q", CloseApplication});
  return keys;
}

const std::vector<GameKey> kKeys = MakeKeys();

const GameKey* Find(const std::string& name) {
  const auto at = std::find_if(kKeys.begin(), kKeys.end(),
                               [&name](const GameKey& key) { return key.name == name; });
  return at == kKeys.end() ? nullptr : &*at;
}

}  // namespace

std::vector<std::string> GameKeyNames() {
  std::vector<std::string> names;
  for (const GameKey& key : kKeys) names.push_back(key.name);
  return names;
}

bool IsGameKey(const std::string& name) { return Find(name) != nullptr; }

void PressGameKey(const std::string& name) {
  if (const GameKey* key = Find(name)) key->press();
}

}  // namespace app

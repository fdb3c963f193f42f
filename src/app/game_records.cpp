// SPDX-License-Identifier: MIT
#include "app/game_records.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "game/match_state.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/game_screen.h"
#include "screens/key_focus.h"
#include "screens/logo_screen.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"
#include "screens/selection_screen.h"

namespace app {

// Assigns a newly made value to each global record and zero-fills the frame's pixels and change
// map in place. A whole record is replaced at a time, so a field added to one of these types is
// reset with the rest, while a new global needs its own line here.
void ResetGameRecords() {
  game::matchState = {};
  screens::sceneAssets = {};
  screens::wiggleState = {};
  screens::selectionState = {};
  screens::pointerState = {};
  screens::keyFocusState = {};
  screens::logoState = {};
  audio::audioOut = audio::AudioOut{};
  render::keptDisplayProperties = {};
  render::LowColourDisplay = 0;
  std::fill(std::begin(render::BackBuffer), std::end(render::BackBuffer), uint16_t{0});
  std::fill(std::begin(render::DirtyMap), std::end(render::DirtyMap), uint8_t{0});
  shellState = {};
}

}  // namespace app

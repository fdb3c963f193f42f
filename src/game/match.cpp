// SPDX-License-Identifier: MIT
#include <algorithm>
#include <bit>
#include <optional>

#include "audio/audio_out.h"
#include "audio/static_audio.h"
#include "audio/tune.h"
#include "game/computer.h"
#include "game/match_state.h"
#include "game/screen_calls.h"
#include "game/shell_calls.h"
#include "platform/stored_level.h"
#include "platform/timers.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace game {

// Runs the match as a state machine over matchState. GameTap stores a tap while a round is played
// and moves a finished round on; FrameStep draws first and then settles the outcome, places the
// stored tap or makes the computer's move. A mark placed in one step is judged in a later one,
// because CheckOutcome gets the masks DrawBoardPass took before the change. Advance leads on to
// NewRound or, after a third win, to NewMatch, which returns to the selection screen.
MatchState matchState;

namespace {

void PlayEffect(std::optional<audio::Sound>& sound, const char* name) {
  platform::trace::Event("sound", {{"name", name}});
  // An effect that cannot be played is left out: the game goes on without it.
  if (sound) static_cast<void>(audio::PlaySample(&*sound, 0, nullptr));
}

void StartGameTune() {
  platform::trace::Event("tune", {{"name", "game"}});
  // A tune that cannot be played is left out, as an effect is.
  if (audio::GameTune) static_cast<void>(audio::StartTune(&*audio::GameTune));
}

// The next round, or after a third won round the selection screen.
void Advance() {
  MatchState& m = matchState;
  if (MatchIsWon(m.scoreOne, m.scoreTwo)) {
    // False only when the start-up closed the program, after which nothing follows here.
    static_cast<void>(NewMatch());
    return;
  }
  m.markOneStarts = !m.markOneStarts;
  m.markOneToMove = m.markOneStarts;
  NewRound();
  platform::trace::Event("new-round", {{"starts", m.markOneToMove ? 1 : 2}});
}

// A press the game does not take, and why: a player who cannot see the board hears it.
void Refuse(const char* why) { platform::trace::Event("refused", {{"why", why}}); }

// A board tap of the side to move; anything else (an occupied cell, the computer's turn, a
// tap below the board) is consumed without effect.
void PlacePendingTap() {
  MatchState& m = matchState;
  const std::optional<Cell> cell = CellAtPoint(m.tapX, m.tapY);
  if (!cell) return;
  uint32_t& content = m.board[cell->row * 3 + cell->column];
  if (content != 0) {
    Refuse("taken");
    return;
  }
  if (m.markOneToMove) {
    content = 1;
    platform::trace::Event("move", {{"mark", 1}, {"cell", cell->row * 3 + cell->column}});
    m.markOneToMove = 0;
    m.outcomeCheckPending = 1;
  } else if (m.mode == kTwoPlayers) {
    content = 2;
    platform::trace::Event("move", {{"mark", 2}, {"cell", cell->row * 3 + cell->column}});
    m.markOneToMove = 1;
    m.outcomeCheckPending = 1;
  }
}

}  // namespace

uint32_t ElapsedSince(uint32_t stamp) { return platform::GetTickCount() - stamp; }

void NewRound() {
  MatchState& m = matchState;
  m.roundStartTime = platform::GetTickCount();
  m.gameState = kPlaying;
  screenCalls.roundStarting();
  m.markFade = 0;
  for (int cell = 0; cell < 9; ++cell) {
    if (m.board[cell] != 0) screenCalls.markClearing(cell, m.board[cell]);
    m.board[cell] = 0;
  }
}

namespace {

// The stored level, used as stored. A value that is missing or malformed is repaired to 1; a
// value there but unreadable (its permissions) is kept, never written over, and the game plays
// on with the level it holds. In either case, and over a lower stored value, a level this
// session unlocked but could not store stays offered and is written again.
void ReadUnlockedLevel() {
  MatchState& m = matchState;
  uint32_t stored = 0;
  const uint32_t result = shellCalls.readLevel(&stored);
  int32_t level = 1;
  switch (platform::KindOfLevelRead(result)) {
    case platform::LevelRead::kGood:
      level = platform::LevelFromStored(stored);
      if (m.unsavedLevel == 0 || m.unsavedLevel <= level) {
        m.unlockedLevel = level;
        m.unsavedLevel = 0;
        return;
      }
      break;
    case platform::LevelRead::kRepairable:
      break;
    case platform::LevelRead::kUnreadable:
      m.unlockedLevel = std::max(m.unlockedLevel, m.unsavedLevel);
      return;
  }
  if (m.unsavedLevel > 0) level = m.unsavedLevel;
  m.unlockedLevel = level;
  if (shellCalls.writeLevel(static_cast<uint32_t>(level)) == 0) m.unsavedLevel = 0;
}

}  // namespace

bool NewMatch() {
  MatchState& m = matchState;
  if (!shellCalls.startUp()) return false;
  NewRound();
  ReadUnlockedLevel();
  screenCalls.matchLeaving();
  m.scoreOne = m.scoreTwo = 0;
  m.markOneToMove = 1;
  m.matchStartTime = platform::GetTickCount();
  m.gameState = kSelectionScreen;
  platform::trace::Event("screen", {{"name", "selection"}});
  platform::GetWindow().Invalidate();
  return true;
}

void GameTap(uint16_t x, uint16_t y) {
  MatchState& m = matchState;
  switch (m.gameState) {
    case kPlaying:
      if (ElapsedSince(m.roundStartTime) > kInputGuardMs) {
        m.tapX = x;
        m.tapY = y;
        m.tapPending = 1;
      } else {
        Refuse("wait");
      }
      break;
    case kMarkOneWon:
    case kMarkTwoWon:
      if (m.markFade == kWinRampEnd) {
        Advance();
      } else {
        Refuse("wait");
      }
      break;
    case kDraw:
      Advance();
      break;
    default:
      break;
  }
}

void StartFrameStep() {
  MatchState& m = matchState;
  if (m.firstFrameDone == 0) {
    m.firstFrameDone = 1;
    StartGameTune();
  }
}

void FinishFrameStep(const MarkMasks& masks) {
  MatchState& m = matchState;
  if (m.gameState == kMarkOneWon || m.gameState == kMarkTwoWon) {
    m.markFade = m.markFade >= kWinRampEnd ? kWinRampEnd : m.markFade + kWinRampStep;
  }
  if (m.computerMoveShowing) {
    m.markFade -= kComputerFadeStep;
    if (m.markFade <= 0 || m.tapPending) {
      m.markFade = 0;
      m.lastComputerMove = 0;
      CheckOutcome(masks.maskOne, masks.maskTwo, masks.allMask);
      m.computerMoveShowing = 0;
    }
    if (m.computerMoveShowing) return;
  }
  if (m.outcomeCheckPending) {
    m.outcomeCheckPending = 0;
    CheckOutcome(masks.maskOne, masks.maskTwo, masks.allMask);
  }
  if (m.gameState != kPlaying) return;
  if (m.tapPending) {
    m.tapPending = 0;
    PlacePendingTap();
    return;
  }
  if (m.markOneToMove == 0 && m.mode != kTwoPlayers) {
    const uint32_t bit = ChooseComputerMove(m.mode, masks.maskOne, masks.maskTwo, masks.allMask);
    m.lastComputerMove = bit;
    PlaceMarkByBit(bit, m.board, 2);
    platform::trace::Event("move", {{"mark", 2}, {"cell", std::countr_zero(bit)}, {"computer", 1}});
    m.markFade = kComputerFadeStart;
    m.computerMoveShowing = 1;
    m.markOneToMove = 1;
  }
}

void CheckOutcome(uint32_t maskOne, uint32_t maskTwo, uint32_t allMask) {
  MatchState& m = matchState;
  const RoundOutcome outcome = JudgeRound({maskOne, maskTwo, allMask});
  if (outcome.winner == 1) {
    m.winningLine = outcome.line;
    m.gameState = kMarkOneWon;
    screenCalls.scoreChanging(1, m.scoreOne);
    m.scoreOne += 1;
    platform::trace::Event("round", {{"winner", 1}, {"line", outcome.line},
                                     {"scoreOne", m.scoreOne}, {"scoreTwo", m.scoreTwo}});
    if (m.scoreOne >= kRoundsToWin) ApplyUnlockRule();
    PlayEffect(audio::CheerSound, audio::kCheerSoundName);
    StartGameTune();
  } else if (outcome.winner == 2) {
    m.winningLine = outcome.line;
    m.gameState = kMarkTwoWon;
    screenCalls.scoreChanging(2, m.scoreTwo);
    m.scoreTwo += 1;
    platform::trace::Event("round", {{"winner", 2}, {"line", outcome.line},
                                     {"scoreOne", m.scoreOne}, {"scoreTwo", m.scoreTwo}});
    PlayEffect(audio::BananaSound, audio::kBananaSoundName);
    StartGameTune();
  } else if (outcome.draw) {
    m.gameState = kDraw;
    platform::trace::Event("round",
                           {{"winner", 0}, {"scoreOne", m.scoreOne}, {"scoreTwo", m.scoreTwo}});
  }
}

void ApplyUnlockRule() {
  MatchState& m = matchState;
  // A failed write leaves the level open for this session all the same.
  if (m.mode == kEasy && m.unlockedLevel <= 1) {
    // unlockedLevel is not raised here: NewMatch reads it back from the store, or takes
    // unsavedLevel when that is higher.
    if (shellCalls.writeLevel(2) != 0) m.unsavedLevel = 2;
    platform::trace::Event("unlock", {{"level", 2}});
    // The mode moves up with the unlock; the else below keeps this win from opening Hard as well.
    m.mode = kMedium;
    m.mediumJustUnlocked = 1;
  } else if (m.mode == kMedium && m.unlockedLevel <= 2) {
    if (shellCalls.writeLevel(3) != 0) m.unsavedLevel = 3;
    platform::trace::Event("unlock", {{"level", 3}});
    m.mode = kHard;
    m.hardJustUnlocked = 1;
  }
}

}  // namespace game

// SPDX-License-Identifier: MIT
#pragma once
// Writes headless scripts that play whole matches, and knows in advance what each `state`
// line of the run must show. The game is deterministic once its start tick is fixed: the
// computer's random choices come from the C library's generator seeded with that tick, so the
// script plays the same computer here, through the game's own ChooseComputerMove, seeded alike.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/computer.h"
#include "game/match_state.h"
#include "support/run_korvane.h"

namespace game_e2e {

using Cells = std::array<int, 9>;  // 0 empty, 1 mark 1, 2 mark 2

// Picks the cell for the side `me` (1 or 2) to mark next.
using Player = std::function<int(const Cells& cells, int me)>;

struct Expected {
  std::string what;
  std::string board;
  int gameState;
  int scoreOne;
  int scoreTwo;
};

inline uint32_t MaskOf(const Cells& cells, int mark) {
  uint32_t mask = 0;
  for (int i = 0; i < 9; ++i) {
    if (cells[i] == mark) mask |= game::CellBit[i];
  }
  return mask;
}

inline int Winner(const Cells& cells) {
  if (game::FindLine(MaskOf(cells, 1))) return 1;
  if (game::FindLine(MaskOf(cells, 2))) return 2;
  return 0;
}

inline bool Full(const Cells& cells) {
  for (int c : cells) {
    if (c == 0) return false;
  }
  return true;
}

// The first empty cell: a player that loses quickly to a computer that takes its chances.
inline int FirstEmpty(const Cells& cells, int) {
  for (int i = 0; i < 9; ++i) {
    if (cells[i] == 0) return i;
  }
  return -1;
}

// The value of the position for `me` with `toMove` to play, against a computer of this level
// that plays as the game's does (Easy at random, Medium winning, then blocking, then at random).
// A loss costs far more than a win gains, so the player never risks one.
inline double Value(Cells& cells, int me, int toMove, uint32_t level) {
  if (const int w = Winner(cells)) return w == me ? 1.0 : -10.0;
  if (Full(cells)) return 0.0;
  std::vector<int> empty;
  for (int i = 0; i < 9; ++i) {
    if (cells[i] == 0) empty.push_back(i);
  }
  if (toMove == me) {
    double best = -100;
    for (int cell : empty) {
      cells[cell] = me;
      best = std::max(best, Value(cells, me, 3 - me, level));
      cells[cell] = 0;
    }
    return best;
  }
  const int them = 3 - me;
  auto completing = [&](int mark) {
    for (int cell : empty) {
      cells[cell] = mark;
      const bool line = game::FindLine(MaskOf(cells, mark)) != 0;
      cells[cell] = 0;
      if (line) return cell;
    }
    return -1;
  };
  if (level == game::kMedium) {
    for (int mark : {them, me}) {
      const int cell = completing(mark);
      if (cell >= 0) {
        cells[cell] = them;
        const double v = Value(cells, me, me, level);
        cells[cell] = 0;
        return v;
      }
    }
  }
  double sum = 0;
  for (int cell : empty) {
    cells[cell] = them;
    sum += Value(cells, me, me, level);
    cells[cell] = 0;
  }
  return sum / static_cast<double>(empty.size());
}

// The best move against a computer of this level (1 Easy or 2 Medium).
inline Player Against(uint32_t level) {
  return [level](const Cells& cells, int me) {
    Cells work = cells;
    int bestCell = -1;
    double best = -1000;
    for (int cell = 0; cell < 9; ++cell) {
      if (work[cell] != 0) continue;
      work[cell] = me;
      const double v = Value(work, me, 3 - me, level);
      work[cell] = 0;
      if (v > best + 1e-9) {
        best = v;
        bestCell = cell;
      }
    }
    return bestCell;
  };
}

// How the script's player gives the game its taps: with the pen, with the arrow keys and Enter
// (the focus of the keys walked to each cell), or with a pad alone.
enum class Input { kPen, kArrows, kPad };

class GameScript {
 public:
  explicit GameScript(uint32_t startTick = 0) : startTick_(startTick) { std::srand(startTick); }

  uint32_t StartTick() const { return startTick_; }
  std::string Text() const { return text_.str(); }
  const std::vector<Expected>& Expectations() const { return expected_; }
  int unlockedLevel = 1;  // as the settings hold it when the run starts
  Input input = Input::kPen;
  std::vector<int> markOneCells;  // every cell mark 1 was played on, in order

  void Wait(uint32_t ms) { text_ << "wait " << ms << "\n"; }
  void Tap(int x, int y) { text_ << "tap " << x << " " << y << "\n"; }
  void Line(const std::string& line) { text_ << line << "\n"; }
  void State(const std::string& what) {
    text_ << "state\n";
    expected_.push_back({what, BoardText(), gameState_, scoreOne_, scoreTwo_});
  }

  // The logos and the intro tune, until the selection screen is up.
  void PastTheLogos() {
    Wait(12000);
    State("the selection screen");
  }

  // One match from the selection screen in this mode to the selection screen again. Mark 1 is
  // played by one; mark 2 by two in mode 0, else by the computer. Returns the winner (1 or 2).
  int PlayMatch(uint32_t mode, const Player& one, const Player& two = FirstEmpty) {
    ChooseModeAndStart(mode);
    mode_ = mode;
    Wait(600);
    gameState_ = 1;
    scoreOne_ = scoreTwo_ = 0;
    markOneToMove_ = 1;
    for (int rounds = 0; rounds < 60; ++rounds) {
      const int winner = PlayRound(one, two);
      if (scoreOne_ >= 3 || scoreTwo_ >= 3) {
        Wait(1300);
        TapAnywhere();  // back to the selection screen
        Wait(600);
        const bool unlocks = winner == 1 && ((mode_ == 1 && unlockedLevel <= 1) ||
                                             (mode_ == 2 && unlockedLevel <= 2));
        if (unlocks) unlockedLevel = static_cast<int>(mode_) + 1;
        gameState_ = 0;
        scoreOne_ = scoreTwo_ = 0;
        cells_.fill(0);
        State("back on the selection screen");
        return winner;
      }
      Wait(winner != 0 ? 1300 : 100);
      TapAnywhere();  // the next round
      Wait(600);
      cells_.fill(0);
      gameState_ = 1;
      markOneStarts_ = !markOneStarts_;
      markOneToMove_ = markOneStarts_;
    }
    ADD_FAILURE() << "the match did not end";
    return 0;
  }

 private:
  std::string BoardText() const {
    std::string text;
    for (int c : cells_) text += static_cast<char>('0' + c);
    return text;
  }

  // Ends the round if the last mark decided it; the winner, 0 for a draw, -1 while it goes on.
  int Outcome() {
    if (const int w = Winner(cells_)) {
      gameState_ = w == 1 ? 2 : 3;
      (w == 1 ? scoreOne_ : scoreTwo_) += 1;
      return w;
    }
    if (Full(cells_)) {
      gameState_ = 4;
      return 0;
    }
    return -1;
  }

  void ComputerMoves() {
    const uint32_t bit = game::ChooseComputerMove(mode_, MaskOf(cells_, 1), MaskOf(cells_, 2),
                                                  MaskOf(cells_, 1) | MaskOf(cells_, 2));
    for (int i = 0; i < 9; ++i) {
      if (game::CellBit[i] == bit) cells_[i] = 2;
    }
    markOneToMove_ = 1;
  }

  int PlayRound(const Player& one, const Player& two) {
    if (!markOneToMove_ && mode_ != 0) {
      ComputerMoves();  // in the round's first frame step
      Wait(1400);
    }
    for (;;) {
      const int me = markOneToMove_ ? 1 : 2;
      const int cell = (me == 1 ? one : two)(cells_, me);
      TapCell(cell);
      if (me == 1) markOneCells.push_back(cell);
      cells_[cell] = me;
      markOneToMove_ = me == 2;
      int outcome = Outcome();
      if (outcome < 0 && mode_ != 0) {
        ComputerMoves();
        outcome = Outcome();
      }
      Wait(mode_ != 0 ? 1400 : 150);
      State("after a move");
      if (outcome >= 0) return outcome;
    }
  }

  std::string Press(const char* what) const {
    return std::string(input == Input::kPad ? "pad " : "key ") + what;
  }
  void Step(const char* direction, int times = 1) {
    for (int i = 0; i < times; ++i) Line(Press(direction));
  }
  // The focus of the keys is drawn once a key moves it; the first step only shows it.
  void ShowFocus() {
    if (focusShown_) return;
    Step("left");
    focusShown_ = true;
  }
  void PressFocused() { Line(input == Input::kPad ? "pad a" : "key enter"); }

  // On the selection screen the focus starts on Start; left from there walks the open modes
  // from the highest down.
  void ChooseModeAndStart(uint32_t mode) {
    if (input == Input::kPen) {
      Tap(60 * static_cast<int>(mode) + 23, 240);
      Tap(120, 285);  // Start
      return;
    }
    ShowFocus();
    const int steps = unlockedLevel - static_cast<int>(mode) + 1;
    Step("left", steps);
    PressFocused();
    if (input == Input::kPad) {
      Line("pad start");
    } else {
      Step("right", steps);
      PressFocused();
    }
    cursor_ = 4;  // the game screen's focus starts on the centre cell
  }

  void TapCell(int cell) {
    if (input == Input::kPen) {
      Tap(40 + 80 * (cell % 3), 80 + 80 * (cell / 3));
      return;
    }
    ShowFocus();
    const int rows = cell / 3 - cursor_ / 3, columns = cell % 3 - cursor_ % 3;
    Step(rows < 0 ? "up" : "down", std::abs(rows));
    Step(columns < 0 ? "left" : "right", std::abs(columns));
    cursor_ = cell;
    PressFocused();
  }

  // A tap that only moves the game on (the next round, the end of the match).
  void TapAnywhere() {
    if (input == Input::kPen) {
      Tap(120, 300);
    } else {
      PressFocused();
    }
  }

  uint32_t startTick_;
  bool focusShown_ = false;
  int cursor_ = 4;
  std::ostringstream text_;
  std::vector<Expected> expected_;
  Cells cells_{};
  uint32_t mode_ = 1;
  int gameState_ = 0;
  int scoreOne_ = 0;
  int scoreTwo_ = 0;
  int markOneToMove_ = 1;
  int markOneStarts_ = 1;
};

// The events of a trace file, one JSON object a line.
inline std::vector<korvane_test::StateLine> ReadTrace(const std::string& path) {
  std::vector<korvane_test::StateLine> events;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    korvane_test::StateLine event;
    EXPECT_TRUE(korvane_test::ParseStateLine(line, &event)) << line;
    events.push_back(event);
  }
  return events;
}

// Compares the run's state lines with what the script expected, line by line.
inline void ExpectStates(const korvane_test::RunResult& run, const GameScript& script) {
  const std::vector<Expected>& expected = script.Expectations();
  ASSERT_EQ(run.states.size(), expected.size()) << run.stderrText;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("state line " + std::to_string(i + 1) + ", " + expected[i].what);
    const korvane_test::StateLine& state = run.states[i];
    ASSERT_EQ(state.Text("board"), expected[i].board);
    ASSERT_EQ(state.Int("gameState"), expected[i].gameState);
    ASSERT_EQ(state.Int("scoreOne"), expected[i].scoreOne);
    ASSERT_EQ(state.Int("scoreTwo"), expected[i].scoreTwo);
  }
}

}  // namespace game_e2e

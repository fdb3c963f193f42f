// SPDX-License-Identifier: MIT
#include "online/room_rules.h"

#include "game/round_rules.h"

namespace online {

namespace {

// The match's state as a new match on the selection screen leaves it: an empty board, no
// score, mark 1 to move; which mark starts is kept, as the game on one screen keeps it.
void EndMatch(Rules& rules) {
  rules.board = {};
  rules.scoreOne = rules.scoreTwo = 0;
  rules.markOneToMove = 1;
  rules.phase = Phase::kMatchEnded;
  rules.againAsked = 0;
}

}  // namespace

// Every check comes before the first write, so a refused move leaves the rules as they were. The
// phase is tested first: a bad cell after the round gives "round over".
Refusal ApplyMove(Rules& rules, int seat, int cell) {
  if (rules.phase != Phase::kPlaying) return kRoundOver;
  if (cell < 0 || cell > 8) return kBadCell;
  const int toMove = rules.markOneToMove ? 1 : 2;
  if (seat != toMove) return kNotYourTurn;
  uint32_t& content = rules.board[static_cast<size_t>(cell)];
  if (content != 0) return kTaken;
  content = static_cast<uint32_t>(seat);
  // The turn passes even when this move ends the round; ApplyNext sets it again from
  // markOneStarts.
  rules.markOneToMove = seat == 1 ? 0 : 1;
  const game::RoundOutcome outcome = game::JudgeRound(game::ComputeMarkMasks(rules.board));
  if (outcome.winner == 1) rules.scoreOne += 1;
  if (outcome.winner == 2) rules.scoreTwo += 1;
  if (outcome.winner != 0) {
    // The score already counts this win, so the winning point itself can end the match.
    rules.phase = game::MatchIsWon(rules.scoreOne, rules.scoreTwo) ? Phase::kMatchWon
                                                                   : Phase::kRoundOver;
  } else if (outcome.draw) {
    rules.phase = Phase::kRoundOver;
  }
  return std::nullopt;
}

Refusal ApplyNext(Rules& rules, int seat) {
  if (seat != 1 && seat != 2) return kNotNow;
  if (rules.phase == Phase::kMatchWon) {
    // This clears the board but starts no round: a further next is refused, and only ApplyAgain
    // leads back to play.
    EndMatch(rules);
    return std::nullopt;
  }
  if (rules.phase != Phase::kRoundOver) return kNotNow;
  // The starting mark alternates: after a round with markOneStarts 1 it becomes 0, so seat 2
  // opens.
  rules.markOneStarts = rules.markOneStarts ? 0 : 1;
  rules.markOneToMove = rules.markOneStarts;
  rules.board = {};
  rules.phase = Phase::kPlaying;
  return std::nullopt;
}

Refusal ApplyAgain(Rules& rules, int seat, bool* started) {
  *started = false;
  // The seat is used as a bit mask below, so a 3 let through would count as both seats.
  if (rules.phase != Phase::kMatchEnded || (seat != 1 && seat != 2)) return kNotNow;
  const uint8_t bit = static_cast<uint8_t>(seat);
  if (rules.againAsked & bit) return kNotNow;
  rules.againAsked |= bit;
  // Seat 1 sets bit 1 and seat 2 bit 2, in either order; 1 | 2 = 3 means both asked.
  if (rules.againAsked == 3) {
    rules = Rules{};
    *started = true;
  }
  return std::nullopt;
}

std::string RulesText(const Rules& rules) {
  std::string text = "B=";
  // Each cell gives one digit, 0 to 2. Changing a field or its order changes the hash, so both
  // games and the relay must change together.
  for (uint32_t cell : rules.board) text.push_back(static_cast<char>('0' + cell));
  text += ";S=" + std::to_string(rules.scoreOne) + "-" + std::to_string(rules.scoreTwo);
  text += ";M=" + std::to_string(rules.markOneToMove ? 1 : 0);
  text += ";F=" + std::to_string(rules.markOneStarts ? 1 : 0);
  text += ";P=" + std::to_string(static_cast<int>(rules.phase));
  return text;
}

uint32_t Fnv1a(std::string_view text) {
  uint32_t hash = 2166136261u;
  for (char c : text) {
    // The cast keeps bytes above 127 from being sign-extended where char is signed.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

uint32_t RulesHash(const Rules& rules) { return Fnv1a(RulesText(rules)); }

}  // namespace online

// SPDX-License-Identifier: MIT
#pragma once
// The rules state of a match played on two devices, as the relay keeps it and as both games
// hash it: the board, whose turn, the scores, which mark starts, and where the match stands.
// Moves, next and again are judged by the game's own board, lines, rounds and match end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/board.h"

namespace online {

enum class Phase : uint8_t {
  kPlaying = 0,     // a round is played
  kRoundOver = 1,   // a round was won or drawn; the match goes on
  kMatchWon = 2,    // a side won its third round; the next that ends the match is still to come
  kMatchEnded = 3,  // back on the selection screen
};

struct Rules {
  game::Board board{};
  uint16_t scoreOne = 0;
  uint16_t scoreTwo = 0;
  uint8_t markOneToMove = 1;
  uint8_t markOneStarts = 1;
  Phase phase = Phase::kPlaying;
  // Seats (bit 1 and 2) that asked for another match since this one ended; not hashed.
  uint8_t againAsked = 0;
  bool operator==(const Rules&) const = default;
};

// Why the rules refuse a request, as the relay sends it in "refused".
inline constexpr std::string_view kNotYourTurn = "not your turn";
inline constexpr std::string_view kTaken = "taken";
inline constexpr std::string_view kRoundOver = "round over";
inline constexpr std::string_view kNotNow = "not now";
inline constexpr std::string_view kBadCell = "bad cell";

using Refusal = std::optional<std::string_view>;

// Seat 1 plays mark 1, seat 2 mark 2. Each returns the refusal, or none after applying.
Refusal ApplyMove(Rules& rules, int seat, int cell);
Refusal ApplyNext(Rules& rules, int seat);
// Once both seats asked, a new match begins: true in *started.
Refusal ApplyAgain(Rules& rules, int seat, bool* started);

// "B=...;S=...;M=...;F=...;P=..." and its FNV-1a hash, which both games and the relay compare.
std::string RulesText(const Rules& rules);
uint32_t RulesHash(const Rules& rules);
uint32_t Fnv1a(std::string_view text);

}  // namespace online

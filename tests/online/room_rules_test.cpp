// SPDX-License-Identifier: MIT
#include "online/room_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using online::Phase;
using online::Rules;

// Plays cells in turn from the rules' side to move; every move must be taken.
void Play(Rules& rules, const std::vector<int>& cells) {
  for (int cell : cells) {
    // The seat is worked out afresh for each move, as an accepted move passes the turn. A refused
    // move ends this helper, but the calling test runs on.
    const int seat = rules.markOneToMove ? 1 : 2;
    ASSERT_EQ(online::ApplyMove(rules, seat, cell), std::nullopt) << "cell " << cell;
  }
}

TEST(RulesHash, IsFnv1aOverTheRulesText) {
  EXPECT_EQ(online::Fnv1a(""), 2166136261u);
  EXPECT_EQ(online::Fnv1a("a"), 0xe40c292cu);
  EXPECT_EQ(online::Fnv1a("foobar"), 0xbf9cf968u);
  const Rules fresh;
  EXPECT_EQ(online::RulesText(fresh), "B=000000000;S=0-0;M=1;F=1;P=0");
  Rules played;
  Play(played, {4, 0});
  // The board has one digit per cell: mark 1 on cell 4 makes the fifth digit 1, and mark 2 on cell
  // 0 makes the first digit 2.
  EXPECT_EQ(online::RulesText(played), "B=200010000;S=0-0;M=1;F=1;P=0");
  EXPECT_NE(online::RulesHash(played), online::RulesHash(fresh));
}

struct RefusalCase {
  const char* what;
  std::vector<int> before;
  int seat;
  int cell;
  std::string_view reason;
};

TEST(RoomRules, MovesTheRulesDoNotAllowAreRefusedAndChangeNothing) {
  // Cells run from 0 to 8, so 9 and -1 lie just outside. In the last case cell 5 is still free, so
  // the refusal comes from the finished round and not from the cell.
  const RefusalCase cases[] = {
      {"mark 2 first", {}, 2, 0, online::kNotYourTurn},
      {"mark 1 twice", {4}, 1, 0, online::kNotYourTurn},
      {"a taken cell", {4}, 2, 4, online::kTaken},
      {"below the board", {}, 1, 9, online::kBadCell},
      {"before the board", {}, 1, -1, online::kBadCell},
      {"a seat that is not one", {}, 3, 0, online::kNotYourTurn},
      {"after the round was won", {0, 3, 1, 4, 2}, 2, 5, online::kRoundOver},
  };
  for (const RefusalCase& c : cases) {
    Rules rules;
    Play(rules, c.before);
    const Rules kept = rules;
    EXPECT_EQ(online::ApplyMove(rules, c.seat, c.cell), c.reason) << c.what;
    EXPECT_EQ(rules, kept) << c.what;
  }
}

TEST(RoomRules, NextAndAgainOnlyWhenTheMatchStandsThere) {
  Rules rules;
  // Starts as true so that the check below shows a refused call writing false.
  bool started = true;
  EXPECT_EQ(online::ApplyNext(rules, 1), online::kNotNow);
  EXPECT_EQ(online::ApplyAgain(rules, 1, &started), online::kNotNow);
  EXPECT_FALSE(started);
  EXPECT_EQ(rules, Rules{});
}

TEST(RoomRules, RoundsAlternateTheirStartAndAThirdWinEndsTheMatch) {
  Rules rules;
  Play(rules, {0, 3, 1, 4, 2});  // mark 1 takes the top row
  EXPECT_EQ(rules.phase, Phase::kRoundOver);
  EXPECT_EQ(rules.scoreOne, 1);
  ASSERT_EQ(online::ApplyNext(rules, 2), std::nullopt);  // either seat starts the next round
  EXPECT_EQ(rules.markOneStarts, 0);
  EXPECT_EQ(rules.markOneToMove, 0);
  EXPECT_EQ(rules.board, game::Board{});
  Play(rules, {0, 3, 1, 4, 2});  // now mark 2 begins and takes the top row
  EXPECT_EQ(rules.scoreTwo, 1);
  ASSERT_EQ(online::ApplyNext(rules, 1), std::nullopt);
  EXPECT_EQ(rules.markOneStarts, 1);
  // Mark 1 gets 0, 2, 3, 7 and 8, mark 2 gets 1, 4, 5 and 6. The draw scores for nobody, so the
  // sum stays 2.
  Play(rules, {0, 1, 2, 4, 3, 5, 7, 6, 8});  // a full board, no line
  EXPECT_EQ(rules.phase, Phase::kRoundOver);
  EXPECT_EQ(rules.scoreOne + rules.scoreTwo, 2);
  ASSERT_EQ(online::ApplyNext(rules, 1), std::nullopt);
  // The start passed on after the draw too. From here the score runs 1-2, 2-2, 2-3.
  Play(rules, {0, 3, 1, 4, 2});  // mark 2 began: it takes the top row
  ASSERT_EQ(online::ApplyNext(rules, 1), std::nullopt);
  Play(rules, {0, 3, 1, 4, 2});
  ASSERT_EQ(online::ApplyNext(rules, 1), std::nullopt);
  Play(rules, {0, 3, 1, 4, 2});  // mark 2's third round
  EXPECT_EQ(rules.scoreTwo, 3);
  EXPECT_EQ(rules.phase, Phase::kMatchWon);
  EXPECT_EQ(online::ApplyMove(rules, 1, 8), online::kRoundOver);

  ASSERT_EQ(online::ApplyNext(rules, 2), std::nullopt);
  // Going on from a won match clears board and score but does not start play: both seats must
  // first ask for another match.
  EXPECT_EQ(online::RulesText(rules), "B=000000000;S=0-0;M=1;F=0;P=3");
  bool started = true;
  ASSERT_EQ(online::ApplyAgain(rules, 2, &started), std::nullopt);
  EXPECT_FALSE(started);
  // A seat's second request is refused, so one seat cannot stand in for both.
  EXPECT_EQ(online::ApplyAgain(rules, 2, &started), online::kNotNow);
  ASSERT_EQ(online::ApplyAgain(rules, 1, &started), std::nullopt);
  EXPECT_TRUE(started);
  EXPECT_EQ(rules, Rules{});
}

TEST(RoomRules, AMoveCompletingTwoLinesCountsOneRound) {
  Rules rules;
  // Mark 1 fills the top row and the left column with its last move on cell 0.
  Play(rules, {1, 4, 2, 5, 3, 8, 6, 7});
  // Mark 1 holds 1, 2, 3 and 6, which is no line yet. Cell 0 then completes 0-1-2 and 0-3-6
  // together, for one point.
  ASSERT_EQ(rules.phase, Phase::kPlaying);
  Play(rules, {0});
  EXPECT_EQ(rules.scoreOne, 1);
  EXPECT_EQ(rules.phase, Phase::kRoundOver);
}

}  // namespace

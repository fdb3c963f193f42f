// SPDX-License-Identifier: MIT
#include "online/protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using online::ClientMessage;
using online::ParseError;
using online::Request;

// Round trip through Encode and ParseClient. A field its request does not carry is listed with the
// value the parser must leave in it, such as protocol 0 and empty strings for a move, so all six
// fields can be compared for each request.
TEST(ClientMessages, EachRequestParsesBackAsEncoded) {
  const ClientMessage cases[] = {
      {Request::kCreate, 1, "", "", 0, 0},
      {Request::kJoin, 1, "K7Q29XMD", "", 0, 0},
      {Request::kResume, 1, "K7Q29XMD", "0123456789abcdef0123456789abcdef", 41, 0},
      {Request::kMove, 0, "", "", 7, 8},
      {Request::kNext, 0, "", "", 12, 0},
      {Request::kAgain, 0, "", "", 30, 0},
      {Request::kLeave, 0, "", "", 0, 0},
      {Request::kSync, 0, "", "", 0, 0},
  };
  for (const ClientMessage& sent : cases) {
    const std::string text = online::Encode(sent);
    const auto parsed = online::ParseClient(text);
    // Must hold before std::get, which throws when the variant holds the other type; the ASSERT
    // leaves the test at the first request that fails.
    ASSERT_TRUE(std::holds_alternative<ClientMessage>(parsed)) << text;
    const ClientMessage& got = std::get<ClientMessage>(parsed);
    EXPECT_EQ(got.type, sent.type) << text;
    EXPECT_EQ(got.protocol, sent.protocol) << text;
    EXPECT_EQ(got.code, sent.code) << text;
    EXPECT_EQ(got.token, sent.token) << text;
    EXPECT_EQ(got.version, sent.version) << text;
    EXPECT_EQ(got.cell, sent.cell) << text;
  }
}

// The keys come in another order than in the cases below, and the unknown key "later" is ignored
// instead of making the message malformed.
TEST(ClientMessages, TheDocumentsExampleReads) {
  const auto parsed = online::ParseClient(R"({"t":"move","cell":4,"version":1,"later":true})");
  ASSERT_TRUE(std::holds_alternative<ClientMessage>(parsed));
  EXPECT_EQ(std::get<ClientMessage>(parsed).cell, 4);
  EXPECT_EQ(std::get<ClientMessage>(parsed).version, 1u);
}

struct BadCase {
  const char* text;
  const char* code;
};

TEST(ClientMessages, WhatIsNotAMessageIsRefusedWithItsCode) {
  // The cases go from text that is no complete JSON object, through an unknown or missing "t", to
  // single fields that are absent or ill-formed. Numbers must be written as plain whole ones: 1e3
  // is refused although it equals 1000. Room codes are taken strictly here: lower case fails, so
  // typed codes have to go through NormaliseCode before they are sent.
  const BadCase cases[] = {
      {"", "malformed"},
      {"move 4", "malformed"},
      {"[1,2]", "malformed"},
      {R"({"t":"move","cell":4,"version":1)", "malformed"},
      {R"({"t":"shout","version":1})", "malformed"},
      {R"({"cell":4,"version":1})", "malformed"},
      {R"({"t":"move","cell":"4","version":1})", "malformed"},
      {R"({"t":"move","cell":4.5,"version":1})", "malformed"},
      {R"({"t":"move","cell":4})", "malformed"},
      {R"({"t":"move","cell":4,"version":-1})", "malformed"},
      {R"({"t":"next","version":1e3})", "malformed"},
      {R"({"t":"join","v":1,"code":"K7Q29XM"})", "malformed"},
      {R"({"t":"join","v":1,"code":"k7q29xmd"})", "malformed"},
      {R"({"t":"join","v":1,"code":"K7Q29XMU"})", "malformed"},
      {R"({"t":"join","code":"K7Q29XMD"})", "malformed"},
      {R"({"t":"resume","v":1,"code":"K7Q29XMD","token":"XYZ","version":3})", "malformed"},
      {R"({"t":"resume","v":1,"code":"K7Q29XMD","version":3})", "malformed"},
  };
  for (const BadCase& c : cases) {
    const auto parsed = online::ParseClient(c.text);
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << c.text;
    EXPECT_EQ(std::get<ParseError>(parsed).code, c.code) << c.text;
  }
}

TEST(ClientMessages, OnlySmallMessagesAreRead) {
  std::string padded = R"({"t":"sync","pad":")";
  // The opening text has 19 characters and the closing quote and brace add 2, so a filling of the
  // limit less 21 makes the message exactly as long as the limit.
  padded += std::string(online::kMaxClientMessage - padded.size() - 2, 'x') + "\"}";
  ASSERT_EQ(padded.size(), online::kMaxClientMessage);
  EXPECT_TRUE(std::holds_alternative<ClientMessage>(online::ParseClient(padded)));
  // The extra character goes inside the string, before the closing quote and brace. The JSON stays
  // well formed, so length alone is left as the ground for refusal.
  padded.insert(padded.size() - 2, "x");
  const auto parsed = online::ParseClient(padded);
  ASSERT_TRUE(std::holds_alternative<ParseError>(parsed));
  EXPECT_EQ(std::get<ParseError>(parsed).code, "too large");
}

// This join has no code, which under version 1 would be malformed. With another "v" the remaining
// fields are not held to version 1's rules, and the caller gets the number it needs to reply.
TEST(ClientMessages, AnotherProtocolVersionStillParsesSoItCanBeAnswered) {
  const auto parsed = online::ParseClient(R"({"t":"join","v":2,"room":{"id":7}})");
  ASSERT_TRUE(std::holds_alternative<ClientMessage>(parsed));
  EXPECT_EQ(std::get<ClientMessage>(parsed).protocol, 2);
}

TEST(RelayMessages, EachParsesBackAsEncoded) {
  online::State state;
  state.version = 9;
  // The leading zero byte shows that the hash keeps its full width in the text; the events below
  // use values above 2^31, which a signed 32-bit reading would spoil.
  state.hash = 0x00ab12cd;
  state.board = {1, 2, 0, 0, 1, 0, 0, 0, 2};
  state.scoreOne = 2;
  state.scoreTwo = 1;
  state.markOneToMove = 0;
  state.markOneStarts = 0;
  state.phase = 1;
  state.seats = {1, 2};
  // A cell of -1 and an empty last string mark what an event does not have; both must come back
  // unchanged.
  state.events = {{1, 0xdeadbeef, "join", 2, -1, ""},
                  {2, 0x01020304, "move", 1, 4, ""},
                  {3, 0xffffffff, "end", 0, -1, "left"}};
  const online::RelayMessage cases[] = {
      online::Welcome{"K7Q29XMD", 2, "0123456789abcdef0123456789abcdef", 4, 1, 60000},
      online::Event{2, 0x01020304, "move", 1, 4, ""},
      online::Event{5, 7, "end", 0, -1, "gone"},
      state,
      online::Refused{"not your turn", 3},
      online::Error{"version", "this relay speaks version 1", 1},
      online::Error{"no room", "no room has that code", 0},
      online::Drain{},
  };
  for (const online::RelayMessage& sent : cases) {
    const std::string text = online::Encode(sent);
    const std::optional<online::RelayMessage> got = online::ParseRelay(text);
    // Checked first because dereferencing an empty optional is undefined.
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_EQ(*got, sent) << text;
  }
}

TEST(RelayMessages, EventsTravelWithTheHashAsEightHexDigits) {
  // The text is compared whole, which fixes the order of the keys too: 0xab is padded to
  // "000000ab", and the empty last field writes no key.
  const std::string text = online::Encode(online::Event{2, 0xab, "move", 1, 4, ""});
  EXPECT_EQ(text, R"({"t":"event","version":2,"hash":"000000ab","kind":"move","seat":1,"cell":4})");
}

TEST(RelayMessages, BrokenOnesAreNotTakenForMessages) {
  // A move event needs its cell, and a hash needs hex digits, not just eight characters.
  for (const char* text : {"", "{}", R"({"t":"event","version":2,"kind":"move","seat":1})",
                           R"({"t":"event","version":2,"hash":"XYZ00000","kind":"join","seat":2})",
                           R"({"t":"event","version":2,"hash":"000000ab","kind":"move","seat":1})",
                           R"({"t":"welcome","code":"K7Q29XMD","seat":3})",
                           R"({"t":"state","version":1,"hash":"00000000","board":[0]})"}) {
    EXPECT_FALSE(online::ParseRelay(text).has_value()) << text;
  }
}

TEST(RoomCodes, WhatAPersonTypesIsNormalised) {
  EXPECT_EQ(online::NormaliseCode("k7q2 9xmd"), "K7Q29XMD");
  EXPECT_EQ(online::NormaliseCode("K7Q2-9XMD"), "K7Q29XMD");
  // Letters easily mistaken for digits are replaced: o becomes 0, i and L become 1, so "oiL0"
  // gives "0110".
  EXPECT_EQ(online::NormaliseCode("oiL0 2345"), "01102345");
  // Anything that does not come to eight valid characters gives an empty string: seven here, then
  // nine, then eight with a U, which has no replacement.
  EXPECT_EQ(online::NormaliseCode("K7Q2 9XM"), "");
  EXPECT_EQ(online::NormaliseCode("K7Q2 9XMDD"), "");
  EXPECT_EQ(online::NormaliseCode("K7Q2 9XMU"), "");
}

}  // namespace

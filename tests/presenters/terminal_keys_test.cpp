#include "presenters/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp437.h"

namespace morv {
namespace {

std::string Describe(const Key& key) {
  static const char* const kNames[] = {"Character", "Enter",     "Backspace", "Delete",
                                       "Left",      "Right",     "Home",      "End",
                                       "Escape",    "Interrupt", "EndOfInput"};
  std::string name = kNames[static_cast<int>(key.code)];
  if (key.code == KeyCode::Character) name += "(" + std::to_string(key.character) + ")";
  return name;
}

// Feeds the bytes as one burst, lets the terminal fall quiet, and lists the keys.
std::vector<std::string> Decode(const std::string& bytes) {
  TerminalKeyDecoder decoder;
  for (unsigned char byte : bytes) decoder.Feed(byte);
  decoder.Expire();
  std::vector<std::string> keys;
  while (decoder.HasKey()) keys.push_back(Describe(decoder.TakeKey()));
  return keys;
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> keys;
};

TEST(TerminalKeyDecoder, TurnsBytesIntoKeys) {
  const std::vector<DecodeCase> cases = {
      {"plain letters", "Ab", {"Character(65)", "Character(98)"}},
      {"Enter as CR, as LF, and CR LF once", "\r\n\r\n", {"Enter", "Enter"}},
      {"two CRs are two entries", "\r\r", {"Enter", "Enter"}},
      {"backspace as DEL and as BS", "\x7f\x08", {"Backspace", "Backspace"}},
      {"Ctrl+C", "\x03", {"Interrupt"}},
      {"other control bytes are dropped", "\x01\x04\x1a", {}},
      {"arrows, up and down ignored", "\x1b[D\x1b[C\x1b[A\x1b[B", {"Left", "Right"}},
      {"application-mode arrows", "\x1bOD\x1bOC", {"Left", "Right"}},
      {"Home and End, all spellings",
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {"Home", "End", "Home", "End", "Home", "End", "Home", "End"}},
      {"Delete", "\x1b[3~", {"Delete"}},
      {"keypad Enter in application mode", "\x1bOM", {"Enter"}},
      {"modified arrow counts as the arrow", "\x1b[1;5C", {"Right"}},
      {"function keys and Insert are ignored", "\x1b[15~\x1b[2~\x1bOP", {}},
      {"a lone Escape after the pause", "\x1b", {"Escape"}},
      {"Escape then a letter on a slow link", "\x1bx", {"Escape", "Character(120)"}},
      {"UTF-8 with a code page 437 code",
       "\xc3\xa8\xc3\xa0\xc2\xb0",
       {"Character(138)", "Character(133)", "Character(248)"}},
      {"UTF-8 without a code is dropped",
       "a\xe2\x82\xac"
       "b",
       {"Character(97)", "Character(98)"}},
      {"four-byte UTF-8 is dropped whole", "\xf0\x9f\x98\x80z", {"Character(122)"}},
      {"a cut-off UTF-8 character does not eat the next byte", "\xc3z", {"Character(122)"}},
      {"a stray continuation byte is dropped", "\x80q", {"Character(113)"}},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

// Typed UTF-8 follows the same rule as the answers of the batch mode: what one refuses as
// malformed, the other does too.
TEST(TerminalKeyDecoder, ReadsUtf8AsTheBatchModeDoes) {
  const std::vector<std::string> inputs = {
      "\xc3\xa8",          // è
      "\xe0\x83\xa9",      // an overlong è
      "\xc0\xaf",          // an overlong '/'
      "\xed\xa0\x80",      // a surrogate
      "\xf4\x90\x80\x80",  // beyond U+10FFFF
      "\xc3z",             // cut off
      "\x80q",             // a stray continuation byte
      "\xe2\x94\x80",      // a box line of the code page
  };
  for (const std::string& input : inputs) {
    std::vector<std::string> expected;
    for (unsigned char code : Cp437FromUtf8(input))
      expected.push_back("Character(" + std::to_string(code) + ")");
    EXPECT_EQ(Decode(input), expected) << testing::PrintToString(input);
  }
}

TEST(TerminalKeyDecoder, HoldsAnEscapeUntilTheTerminalIsQuiet) {
  TerminalKeyDecoder decoder;
  decoder.Feed(0x1b);
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed('[');
  decoder.Feed('D');
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.TakeKey().code, KeyCode::Left);
  EXPECT_FALSE(decoder.Pending());
}

TEST(TerminalKeyDecoder, DropsASequenceCutOffByThePause) {
  TerminalKeyDecoder decoder;
  for (unsigned char byte : std::string("\x1b[1;")) decoder.Feed(byte);
  decoder.Expire();
  decoder.Feed('5');
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(Describe(decoder.TakeKey()), "Character(53)");
  EXPECT_FALSE(decoder.HasKey());
}

}  // namespace
}  // namespace morv

#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "console/keys.h"
#include "text/utf8.h"

namespace morv {

// Turns the bytes a terminal sends in raw mode into the keys of the line entry: UTF-8 text
// becomes code page 437 characters (those without a code are dropped), and the escape
// sequences of the cursor and editing keys become their keys. A lone Escape cannot be told
// from the start of a sequence until the terminal has been quiet for a moment, so the
// reader calls Expire() after a short wait without further bytes.
class TerminalKeyDecoder {
 public:
  void Feed(std::uint8_t byte);
  // The terminal stayed quiet: a pending Escape is the Escape key, a cut-off sequence is
  // dropped.
  void Expire();
  // Bytes are held back while a sequence is incomplete.
  bool Pending() const { return !held_.empty(); }

  bool HasKey() const { return !keys_.empty(); }
  Key TakeKey();

 private:
  void FeedPlain(std::uint8_t byte);
  void FeedUtf8(std::uint8_t byte);
  void FeedEscape(std::uint8_t byte);
  void FinishSequence();
  void Emit(KeyCode code, std::uint8_t character = 0) { keys_.push_back(Key{code, character}); }

  std::deque<Key> keys_;
  std::string held_;  // an escape sequence or a UTF-8 character still being received
  Utf8Decoder utf8_;
  bool afterCarriageReturn_ = false;
};

}  // namespace morv

#include "presenters/terminal_keys.h"

#include "text/cp437.h"
#include "text/utf8.h"

namespace morv {

namespace {

constexpr std::uint8_t kEscape = 0x1b;
constexpr std::uint8_t kCtrlC = 0x03;

bool IsSequenceFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7e; }

}  // namespace

Key TerminalKeyDecoder::TakeKey() {
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalKeyDecoder::Feed(std::uint8_t byte) {
  if (!held_.empty() && held_[0] == static_cast<char>(kEscape)) {
    FeedEscape(byte);
  } else if (utf8_.Pending()) {
    FeedUtf8(byte);
  } else {
    FeedPlain(byte);
  }
}

void TerminalKeyDecoder::FeedPlain(std::uint8_t byte) {
  // A CR LF pair, as pasted text brings it, is one line end.
  bool lineFeedAfterReturn = byte == '\n' && afterCarriageReturn_;
  afterCarriageReturn_ = byte == '\r';
  if (lineFeedAfterReturn) return;
  if (byte == kEscape) {
    held_.assign(1, static_cast<char>(byte));
  } else if (byte == '\r' || byte == '\n') {
    Emit(KeyCode::Enter);
  } else if (byte == 0x7f || byte == 0x08) {
    Emit(KeyCode::Backspace);
  } else if (byte == kCtrlC) {
    Emit(KeyCode::Interrupt);
  } else if (byte < 0x20) {
    // Other control characters have no meaning in the entry.
  } else if (byte < 0x80) {
    Emit(KeyCode::Character, byte);
  } else {
    FeedUtf8(byte);
  }
}

void TerminalKeyDecoder::FeedUtf8(std::uint8_t byte) {
  const bool continuing = utf8_.Pending();
  switch (utf8_.Feed(byte)) {
    case Utf8Decoder::Step::Pending:
      return;
    case Utf8Decoder::Step::Character:
      if (auto code = Cp437Of(utf8_.character())) Emit(KeyCode::Character, *code);
      return;
    case Utf8Decoder::Step::Malformed:
      // A character cut off by a byte that cannot continue it: that byte starts afresh. A
      // stray continuation byte, an invalid lead byte or a malformed character is dropped.
      if (continuing && (byte & 0xC0) != 0x80) FeedPlain(byte);
      return;
  }
}

void TerminalKeyDecoder::FeedEscape(std::uint8_t byte) {
  held_.push_back(static_cast<char>(byte));
  if (held_.size() == 2) {
    if (byte == '[' || byte == 'O') return;
    // Escape followed by anything else is the Escape key and then that key, as a slow
    // link may bring them together.
    held_.clear();
    Emit(KeyCode::Escape);
    Feed(byte);
    return;
  }
  bool controlSequence = held_[1] == '[';
  if (controlSequence && !IsSequenceFinal(byte)) {
    // Parameters: give up on sequences far longer than any key sends.
    if (held_.size() > 16) held_.clear();
    return;
  }
  FinishSequence();
}

void TerminalKeyDecoder::FinishSequence() {
  std::string sequence = held_.substr(1);
  held_.clear();
  char final = sequence.back();
  // Modifiers (ESC [ 1 ; 5 C) are ignored: Ctrl+Right is Right for the entry.
  std::string firstParameter = sequence.substr(1, sequence.find_first_of(";~", 1) - 1);
  switch (final) {
    case 'C':
      return Emit(KeyCode::Right);
    case 'D':
      return Emit(KeyCode::Left);
    case 'H':
      return Emit(KeyCode::Home);
    case 'F':
      return Emit(KeyCode::End);
    case 'M':
      // The keypad's Enter in application mode.
      if (sequence[0] == 'O') return Emit(KeyCode::Enter);
      return;
    case '~':
      if (firstParameter == "1" || firstParameter == "7") return Emit(KeyCode::Home);
      if (firstParameter == "4" || firstParameter == "8") return Emit(KeyCode::End);
      if (firstParameter == "3") return Emit(KeyCode::Delete);
      return;
    default:
      return;  // up, down, function keys and reports the entry does not use
  }
}

void TerminalKeyDecoder::Expire() {
  if (held_ == "\x1b") Emit(KeyCode::Escape);
  held_.clear();
  utf8_.Reset();
}

}  // namespace morv

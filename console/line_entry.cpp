#include "console/line_entry.h"

#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "console/presenter.h"
#include "console/writers.h"
#include "system/failure.h"

namespace morv {
namespace {

constexpr std::string_view kStartAgain = "Ricominciare da capo";

// One line being typed after its prompt. The entry starts where the prompt ended and runs on
// to the following rows when it passes column 80, scrolling the screen as any text does; a
// full entry takes no more characters and sounds the bell instead. Typed characters are
// inserted at the caret.
class LineEditor {
 public:
  explicit LineEditor(Console& console) : console_(console) {
    // A prompt that filled its row leaves the cursor pending: the entry will start on the
    // next row, but only its first character opens that row, so that the Enter of an empty
    // entry moves down once, like any line end at the pending column.
    pending_ = console_.Column() > kColumns;
    row_ = console_.Row();
    startColumn_ = pending_ ? 1 : console_.Column();
    // Row 25 never scrolls: an entry there keeps to the rest of its row.
    longest_ = row_ == kRows && !pending_ ? static_cast<std::size_t>(kColumns + 1 - startColumn_)
                                          : kLongestEntry;
  }

  // Returns the line typed, once Enter has ended it and the line has ended on the screen.
  std::string Type() {
    for (Wait wait = Wait::NewEntry;; wait = Wait::InEntry) {
      const Key key = console_.NextKey(wait);
      if (key.code == KeyCode::Enter) break;
      Apply(key);
    }
    // The line ends after the whole entry, wherever the caret stood in it.
    caret_ = typed_.size();
    Show();
    console_.EndLine();
    console_.presenter().Answered(typed_);
    return typed_;
  }

 private:
  void Apply(const Key& key) {
    switch (key.code) {
      case KeyCode::Character:
        // A character the entry does not take changes nothing on the screen, so a long
        // line typed or pasted into a full entry costs no redrawing of it.
        if (!Insert(key.character)) return;
        break;
      case KeyCode::Backspace:
        if (caret_ > 0) typed_.erase(--caret_, 1);
        break;
      case KeyCode::Delete:
        if (caret_ < typed_.size()) typed_.erase(caret_, 1);
        break;
      case KeyCode::Left:
        if (caret_ > 0) --caret_;
        break;
      case KeyCode::Right:
        if (caret_ < typed_.size()) ++caret_;
        break;
      case KeyCode::Home:
        caret_ = 0;
        break;
      case KeyCode::End:
        caret_ = typed_.size();
        break;
      case KeyCode::Escape:
        typed_.clear();
        caret_ = 0;
        break;
      case KeyCode::Interrupt:
      case KeyCode::EndOfInput:
        // Input that ran out while the program waits ends it as the break key does.
        RaiseInterrupt();
      case KeyCode::Enter:
        break;
    }
    Show();
  }

  // Control characters other than the tab have no place in an entry; the presenters hand
  // over only characters of code page 437 already. Tells whether the entry took it.
  bool Insert(std::uint8_t character) {
    if (character < ' ' && character != '\t') return false;
    if (typed_.size() >= longest_) {
      console_.Beep();
      return false;
    }
    typed_.insert(caret_++, 1, static_cast<char>(character));
    return true;
  }

  // Writes the entry again from its start, blanks over what an erased character left, and
  // puts the cursor at the caret.
  void Show() {
    if (pending_) {
      if (typed_.empty()) return;
      console_.EndLine();
      row_ = console_.Row();
      pending_ = false;
    }
    console_.MoveCursor(row_, startColumn_);
    for (char character : typed_)
      console_.PutChar(character == '\t' ? ' ' : static_cast<std::uint8_t>(character));
    const std::size_t written = std::max(typed_.size(), shown_);
    for (std::size_t blank = typed_.size(); blank < shown_; ++blank) console_.PutChar(' ');
    shown_ = typed_.size();
    if (written == 0) return;
    // An entry that ran past row 24 has scrolled the screen: its start moved up with it.
    row_ = console_.Row() - OffsetOf(written - 1) / kColumns;
    // At the end of the entry the cursor already stands after its last character, pending
    // after column 80 when the entry fills its row.
    if (caret_ == written) return;
    const int caret = OffsetOf(caret_);
    console_.MoveCursor(row_ + caret / kColumns, caret % kColumns + 1);
  }

  // Cells from the start of the entry's first row to a character of the entry.
  int OffsetOf(std::size_t index) const { return startColumn_ - 1 + static_cast<int>(index); }

  Console& console_;
  int row_ = 1;
  int startColumn_ = 1;
  std::size_t longest_ = 0;
  std::string typed_;
  std::size_t caret_ = 0;
  std::size_t shown_ = 0;  // characters of the entry now standing on the screen
  bool pending_ = false;   // the entry's row is not opened yet
};

void WritePrompt(Console& console, std::string_view prompt) {
  for (char character : prompt) console.PutChar(static_cast<std::uint8_t>(character));
}

// The refusal of an entry: an empty row, the reason when there is one, "Ricominciare da
// capo", and the cursor at the start of the row where the prompt comes again.
void Refuse(Console& console, EntryVerdict verdict) {
  console.EndLine();
  if (verdict == EntryVerdict::Overflow) WriteLine(console, message::kOverflow);
  WriteLine(console, kStartAgain);
}

}  // namespace

float ReadNumber(Console& console, std::string_view prompt) {
  for (;;) {
    WritePrompt(console, prompt);
    const NumberEntry entry = ParseNumber(LineEditor(console).Type());
    if (entry.verdict == EntryVerdict::Accepted) return entry.value;
    Refuse(console, entry.verdict);
  }
}

std::string ReadText(Console& console, std::string_view prompt) {
  for (;;) {
    WritePrompt(console, prompt);
    TextEntry entry = ParseText(LineEditor(console).Type());
    if (entry.verdict == EntryVerdict::Accepted) return std::move(entry.text);
    Refuse(console, entry.verdict);
  }
}

void RefuseValue(Console& console, std::string_view message, int messageColour, int colourAfter) {
  console.SetColors(messageColour);
  ReadText(console, message);
  console.SetColors(colourAfter);
}

void WarnAndWait(Console& console, std::string_view message, int messageColour, int colourAfter) {
  console.SetColors(messageColour);
  WritePrompt(console, message);
  const Key key = console.NextKey(Wait::AnyKey);
  // The end of the input or the break key at this wait ends the program, as at an entry.
  if (key.code == KeyCode::Interrupt || key.code == KeyCode::EndOfInput) RaiseInterrupt();
  console.presenter().Answered("");
  console.EndLine();
  console.SetColors(colourAfter);
}

}  // namespace morv

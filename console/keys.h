#pragma once

#include <cstdint>

namespace morv {

// What a presenter hands to the line entry: keys and code page 437 characters, not bytes.
enum class KeyCode {
  Character,  // `character` holds the code page 437 code of a typed character
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  Escape,      // clears the entry
  Interrupt,   // Ctrl+C during an entry, Ctrl+Break at any time, the window closed
  EndOfInput,  // the batch input ran out while the program waits
};

struct Key {
  KeyCode code = KeyCode::Enter;
  std::uint8_t character = 0;
};

// Why the program waits, so that a presenter can tell a new entry from the next key of
// the same one (the batch mode pictures the screen once per entry).
enum class Wait {
  NewEntry,  // the first key of a line entry
  InEntry,   // a further key of the same entry
  // A single key press, not echoed (the last key of the error stop and of the interrupt).
  // An interactive presenter drops the keys typed before this wait began, so that a key
  // typed ahead does not end the program before its last screen could be read; the batch
  // mode takes its next line.
  AnyKey,
};

// How long, at a wait for one key, the keys pressed are still taken for typed ahead.
inline constexpr int kTypedAheadPauseMs = 300;

}  // namespace morv

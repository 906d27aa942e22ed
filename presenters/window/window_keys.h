#pragma once

#include <SDL.h>

#include <optional>
#include <span>

#include "console/keys.h"

namespace morv {

// Ctrl+Break is Ctrl+Pause on most keyboards; some layouts send Cancel for it.
bool IsBreakKey(const SDL_Keysym& key);

// Shift, Control, the locks and their kind: pressed alone they are no key of the dialogue.
bool IsModifierOnly(SDL_Keycode sym);

// Whether a key press also typed a character. SDL queues a press's text right after the
// press itself, so its text input is among the events that follow it, before the next press.
bool PressTypesText(std::span<const SDL_Event> following);

// The editing key of a key press, if it is one; letters and digits come as text input
// instead. A keypad key is a cursor key only when it typed no character: SDL's idea of Num
// Lock can differ from the display's (synthetic key events are one such case), and a press
// must never give both its digit and a cursor move.
std::optional<KeyCode> EditingKeyOf(const SDL_Keysym& key, bool typesText);

}  // namespace morv

#include "presenters/window/window_keys.h"

namespace morv {

namespace {

// The keypad keys that move in the entry where they type no digit (Num Lock off).
std::optional<KeyCode> KeypadKeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_4:
      return KeyCode::Left;
    case SDLK_KP_6:
      return KeyCode::Right;
    case SDLK_KP_7:
      return KeyCode::Home;
    case SDLK_KP_1:
      return KeyCode::End;
    case SDLK_KP_PERIOD:
      return KeyCode::Delete;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool IsBreakKey(const SDL_Keysym& key) {
  bool control = key.mod & KMOD_CTRL;
  return key.sym == SDLK_CANCEL ||
         (control && (key.sym == SDLK_PAUSE || key.scancode == SDL_SCANCODE_PAUSE));
}

bool IsModifierOnly(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
    case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

bool PressTypesText(std::span<const SDL_Event> following) {
  for (const SDL_Event& event : following) {
    if (event.type == SDL_TEXTINPUT) return true;
    if (event.type == SDL_KEYDOWN) return false;
  }
  return false;
}

std::optional<KeyCode> EditingKeyOf(const SDL_Keysym& key, bool typesText) {
  if (std::optional<KeyCode> code = KeypadKeyOf(key.sym)) {
    if (typesText) return std::nullopt;
    return code;
  }
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Enter;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    default:
      return std::nullopt;
  }
}

}  // namespace morv

// Which key of the dialogue a key press of the window gives, decided on SDL events made up
// here, as SDL queues them: a press, then the text it typed, if any.

#include "presenters/window/window_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace morv {
namespace {

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event KeyUp(SDL_Keycode sym) {
  SDL_Event event = KeyDown(sym);
  event.type = SDL_KEYUP;
  return event;
}

SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

struct KeyCase {
  const char* what;
  SDL_Keycode sym;
  Uint16 mod;
  std::vector<SDL_Event> following;  // the events queued after the press
  std::optional<KeyCode> expected;
};

const KeyCase kKeyCases[] = {
    // The keypad's digits typed as text, whatever SDL believes of Num Lock: no cursor move.
    {"keypad 7 typing 7", SDLK_KP_7, KMOD_NONE, {Text("7")}, std::nullopt},
    {"keypad 0 typing 0", SDLK_KP_0, KMOD_NONE, {Text("0")}, std::nullopt},
    {"keypad point typing a point",
     SDLK_KP_PERIOD,
     KMOD_NONE,
     {KeyUp(SDLK_KP_PERIOD), Text(".")},
     std::nullopt},
    {"keypad 4 typing 4 with Num Lock", SDLK_KP_4, KMOD_NUM, {Text("4")}, std::nullopt},
    // The keypad as cursor keys: no text comes, also where SDL believes Num Lock is on.
    {"keypad 7 as Home", SDLK_KP_7, KMOD_NONE, {}, KeyCode::Home},
    {"keypad 1 as End", SDLK_KP_1, KMOD_NONE, {KeyUp(SDLK_KP_1)}, KeyCode::End},
    {"keypad 4 as Left with Num Lock", SDLK_KP_4, KMOD_NUM, {}, KeyCode::Left},
    {"keypad 6 as Right", SDLK_KP_6, KMOD_NONE, {}, KeyCode::Right},
    {"keypad point as Delete", SDLK_KP_PERIOD, KMOD_NONE, {}, KeyCode::Delete},
    // Text after a later press is that press's own.
    {"keypad 4, then a letter", SDLK_KP_4, KMOD_NONE, {KeyDown(SDLK_a), Text("a")}, KeyCode::Left},
    // The other keys do not depend on the text.
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, {Text("\r")}, KeyCode::Enter},
    {"Return", SDLK_RETURN, KMOD_NONE, {}, KeyCode::Enter},
    {"Left", SDLK_LEFT, KMOD_NONE, {}, KeyCode::Left},
    {"Delete", SDLK_DELETE, KMOD_NONE, {}, KeyCode::Delete},
    {"a letter", SDLK_a, KMOD_NONE, {Text("a")}, std::nullopt},
};

TEST(WindowKeys, APressGivesItsCharacterOrItsEditingKeyNeverBoth) {
  for (const KeyCase& test : kKeyCases) {
    SDL_Event press = KeyDown(test.sym, test.mod);
    bool typesText = PressTypesText(test.following);
    EXPECT_EQ(EditingKeyOf(press.key.keysym, typesText), test.expected) << test.what;
  }
}

}  // namespace
}  // namespace morv

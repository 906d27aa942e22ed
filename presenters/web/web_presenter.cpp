#include "presenters/web/web_presenter.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/page.h"
#include "text/cp437.h"

namespace morv {

// The page's script hands keys over as one number, the key's code times 256 plus the
// character; it knows the codes by these numbers.
static_assert(static_cast<int>(KeyCode::Character) == 0 && static_cast<int>(KeyCode::Enter) == 1 &&
              static_cast<int>(KeyCode::Backspace) == 2 && static_cast<int>(KeyCode::Delete) == 3 &&
              static_cast<int>(KeyCode::Left) == 4 && static_cast<int>(KeyCode::Right) == 5 &&
              static_cast<int>(KeyCode::Home) == 6 && static_cast<int>(KeyCode::End) == 7 &&
              static_cast<int>(KeyCode::Escape) == 8 && static_cast<int>(KeyCode::Interrupt) == 9 &&
              static_cast<int>(KeyCode::EndOfInput) == 10);
static_assert(static_cast<int>(Wait::NewEntry) == 0 && static_cast<int>(Wait::InEntry) == 1 &&
              static_cast<int>(Wait::AnyKey) == 2);

namespace {

// clang-format off
EM_JS(void, PresentPage, (const std::uint8_t* pixels, const std::uint8_t* palette, int cursorRow,
                          int cursorColumn, int cursorColour), {
  Module.morvPage.present(HEAPU8.subarray(pixels, pixels + 640 * 350),
                          HEAPU8.subarray(palette, palette + 48), cursorRow, cursorColumn,
                          cursorColour);
});
EM_ASYNC_JS(int, NextKeyCode, (int wait, int typedAheadPauseMs), {
  return await Module.morvPage.nextKey(wait, typedAheadPauseMs);
});
EM_JS(void, SoundBell, (), { Module.morvPage.bell(); });
EM_JS(int, TakeBreak, (), { return Module.morvPage.takeBreak() ? 1 : 0; });
EM_ASYNC_JS(void, AwaitNewRun, (int exitCode), { await Module.morvPage.ended(exitCode); });
// clang-format on

// The page does not say which colour the program writes in, so the cursor takes the colour
// of the character before it (the last one typed, or the prompt's), as the echo does.
int CursorColour(const Page& page) {
  const int row = std::clamp(page.CursorRow(), 1, kRows);
  const int column = std::clamp(page.CursorColumn(), 1, kColumns + 1);
  for (int left : {column - 1, column}) {
    if (left < 1 || left > kColumns) continue;
    const Cell& cell = page.CellAt(row, left);
    if (cell.written) return cell.colour & 15;
  }
  return 15;
}

// Shows the page; a cursor row of 0 draws no cursor.
void Present(const Page& page, bool withCursor) {
  std::array<std::uint8_t, 48> palette{};
  const std::array<Rgb, 16> colours = page.Palette();
  for (int index = 0; index < 16; ++index) {
    palette[3 * index] = colours[index].red;
    palette[3 * index + 1] = colours[index].green;
    palette[3 * index + 2] = colours[index].blue;
  }
  const int row = withCursor ? std::clamp(page.CursorRow(), 1, kRows) : 0;
  const int column = std::clamp(page.CursorColumn(), 1, kColumns);
  PresentPage(page.Pixels(), palette.data(), row, column, CursorColour(page));
}

}  // namespace

Key WebPresenter::NextKey(const Page& page, Wait wait) {
  Present(page, wait != Wait::AnyKey);
  const int code = NextKeyCode(static_cast<int>(wait), kTypedAheadPauseMs);
  return Key{static_cast<KeyCode>(code >> 8), static_cast<std::uint8_t>(code & 0xff)};
}

void WebPresenter::Bell() { SoundBell(); }

// The break key is noticed by the page whenever the browser runs its events, which it does
// at every wait; between two waits the program only computes for a moment.
bool WebPresenter::InterruptRequested() { return TakeBreak() != 0; }

void WebPresenter::Finish(const Page& page) { Present(page, false); }

void WebPresenter::WaitForNewRun(int exitCode) { AwaitNewRun(exitCode); }

}  // namespace morv

// The page's script turns typed characters into code page 437 through the program's own
// table; -1 for a character the code page lacks.
extern "C" EMSCRIPTEN_KEEPALIVE int morv_cp437_of(int codePoint) {
  const std::optional<std::uint8_t> code = morv::Cp437Of(static_cast<char32_t>(codePoint));
  return code ? *code : -1;
}

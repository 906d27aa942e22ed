#include "presenters/terminal_presenter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <optional>

#include "console/page.h"
#include "presenters/terminal_keys.h"
#include "presenters/terminal_screen.h"
#include "presenters/terminal_tty.h"
#include "system/write_all.h"

namespace morv {

namespace {

// How long a lone Escape byte waits for the rest of a sequence. Terminals send a key's
// sequence in one write, so a short pause is enough even over ssh.
constexpr int kEscapeTimeoutMs = 50;

class TerminalPresenter final : public Presenter {
 public:
  TerminalPresenter(int inputFd, int outputFd)
      : input_(inputFd),
        output_(outputFd),
        depth_(ColourDepthOf(std::getenv("COLORTERM"))),
        glyphs_(CellGlyphsOf(std::getenv("MORV_TERMINAL_GLYPHS"))) {}
  ~TerminalPresenter() override { tty::Leave(); }

  Key NextKey(const Page& page, Wait wait) override {
    // A resize while the program worked is drawn now.
    if (tty::TakeResizeSignal()) place_ = GridPlace{0, 0};
    Show(page, wait);
    if (wait == Wait::AnyKey) DropTypedAhead();
    for (;;) {
      if (tty::EndRequested() || closed_ || tty::TakeInterruptSignal() || typedInterrupt_) {
        typedInterrupt_ = false;
        return Key{KeyCode::Interrupt};
      }
      if (!keys_.empty()) {
        Key key = keys_.front();
        keys_.pop_front();
        return key;
      }
      if (WaitForInput(decoder_.Pending() ? kEscapeTimeoutMs : -1) == 0) {
        decoder_.Expire();
        CollectKeys();
      }
      if (tty::TakeResizeSignal()) {
        // A resized terminal may have moved or reflowed what it showed: draw it all anew.
        place_ = GridPlace{0, 0};
        Show(page, wait);
      }
    }
  }

  void Display(const Page& page) override { Show(page, Wait::AnyKey); }

  void Bell() override { Write("\a"); }

  // Ctrl+C is the terminal's break key: one typed while the program works counts as soon
  // as the program asks. Other keys typed ahead stay for the next entry.
  bool InterruptRequested() override {
    // A request to end is told once; every later wait returns at once anyway.
    if (tty::EndRequested() && !endReported_) return endReported_ = true;
    if (tty::TakeInterruptSignal()) return true;
    ReadAvailable();
    bool typed = typedInterrupt_;
    typedInterrupt_ = false;
    return typed;
  }

  void Finish(const Page& page) override { Show(page, Wait::AnyKey); }

  bool Start(std::string& why) { return tty::Enter(input_, output_, why); }

 private:
  // Returns 0 when the time ran out, 1 otherwise.
  int WaitForInput(int timeoutMs) {
    pollfd fds[2] = {{input_, POLLIN, 0}, {tty::WakeupFd(), POLLIN, 0}};
    int ready = poll(fds, 2, timeoutMs);
    if (ready == 0) return 0;
    if (ready < 0) return 1;  // a signal: its flag is looked at by the caller
    if (fds[1].revents) tty::DrainWakeups();
    if (fds[0].revents & POLLNVAL) closed_ = true;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadAvailable();
    return 1;
  }

  // The last key of the program must be pressed after its last screen is up: the keys typed
  // before, and during a short pause after, are dropped. Ctrl+C still counts.
  void DropTypedAhead() {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kTypedAheadPauseMs);
    for (;;) {
      keys_.clear();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || closed_ || typedInterrupt_ || tty::EndRequested()) break;
      WaitForInput(static_cast<int>(left.count()));
    }
    keys_.clear();
  }

  void ReadAvailable() {
    for (;;) {
      pollfd fd = {input_, POLLIN, 0};
      if (poll(&fd, 1, 0) <= 0) break;
      unsigned char buffer[256];
      ssize_t count = read(input_, buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        // The terminal is gone (hang-up): nobody can answer any more.
        closed_ = true;
        break;
      }
      for (ssize_t i = 0; i < count; ++i) decoder_.Feed(buffer[i]);
    }
    CollectKeys();
  }

  // The break key also empties the keyboard buffer, so the keys typed before it go.
  void CollectKeys() {
    while (decoder_.HasKey()) {
      Key key = decoder_.TakeKey();
      if (key.code == KeyCode::Interrupt) {
        typedInterrupt_ = true;
        keys_.clear();
      } else {
        keys_.push_back(key);
      }
    }
  }

  void Show(const Page& page, Wait wait);
  void ShowTooSmall(int columns, int rows);
  void Write(const std::string& bytes);

  int input_;
  int output_;
  ColourDepth depth_;
  CellGlyphs glyphs_;
  TerminalKeyDecoder decoder_;
  std::deque<Key> keys_;
  bool typedInterrupt_ = false;
  std::optional<TerminalFrame> previous_;
  GridPlace place_;
  bool closed_ = false;
  bool endReported_ = false;
  bool tooSmallShown_ = false;
};

void TerminalPresenter::Show(const Page& page, Wait wait) {
  int columns = kColumns, rows = kRows;
  tty::Size(output_, columns, rows);
  if (columns < kColumns || rows < kRows) {
    ShowTooSmall(columns, rows);
    return;
  }
  // The grid stands in the middle of a larger terminal.
  GridPlace place{(rows - kRows) / 2 + 1, (columns - kColumns) / 2 + 1};
  std::string out = "\x1b[?25l";
  if (tooSmallShown_ || place.top != place_.top || place.left != place_.left) {
    out += "\x1b[0m\x1b[2J";
    previous_.reset();
    tooSmallShown_ = false;
    place_ = place;
  }
  TerminalFrame frame = DrawFrame(page, glyphs_);
  out += FrameUpdate(previous_ ? &*previous_ : nullptr, frame, place_, depth_);
  previous_ = std::move(frame);
  // The cursor shows only where the user types; after a full entry it stays on its last
  // column.
  if (wait != Wait::AnyKey) {
    int column = std::min(page.CursorColumn(), kColumns);
    out += CursorTo(place_.top + page.CursorRow() - 1, place_.left + column - 1) + "\x1b[?25h";
  }
  Write(out);
}

void TerminalPresenter::ShowTooSmall(int columns, int rows) {
  previous_.reset();
  tooSmallShown_ = true;
  Write(
      "\x1b[?25l\x1b[0m\x1b[2J\x1b[H"
      "MORV ha bisogno di un terminale di almeno 80 x 25 caratteri (ora " +
      std::to_string(columns) + " x " + std::to_string(rows) + "): ingrandire la finestra.");
}

// A terminal that takes no more output is gone: nothing is written to it from then on.
void TerminalPresenter::Write(const std::string& bytes) {
  if (!closed_ && !WriteAll(output_, bytes)) closed_ = true;
}

}  // namespace

std::unique_ptr<Presenter> MakeTerminalPresenter(std::string& why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    why = "l'ingresso e l'uscita non sono un terminale";
    return nullptr;
  }
  auto presenter = std::make_unique<TerminalPresenter>(STDIN_FILENO, STDOUT_FILENO);
  if (!presenter->Start(why)) return nullptr;
  return presenter;
}

}  // namespace morv

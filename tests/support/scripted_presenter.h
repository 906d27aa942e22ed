#pragma once

// A presenter for tests: it types the given lines, one per entry, and keeps the text grid of
// the screen at every wait, so a test can drive a whole dialogue in-process and read back
// what stood on the screen. On request it keeps the whole page of every wait as well, for the
// colours and pixels of a screen that later screens have covered.

#include <deque>
#include <string>
#include <vector>

#include "console/page.h"
#include "console/presenter.h"
#include "console/screen_picture.h"
#include "text/cp437.h"

namespace morv::test {

class ScriptedPresenter final : public Presenter {
 public:
  // Lines are UTF-8; an entry of "\x03" types Ctrl+C.
  explicit ScriptedPresenter(std::vector<std::string> lines = {}) {
    for (auto& line : lines) Type(line);
  }

  void Type(const std::string& line) {
    if (line == "\x03") {
      keys_.push_back(Key{KeyCode::Interrupt});
      return;
    }
    for (unsigned char c : Cp437FromUtf8(line)) keys_.push_back(Key{KeyCode::Character, c});
    keys_.push_back(Key{KeyCode::Enter});
  }
  void Press(Key key) { keys_.push_back(key); }

  Key NextKey(const Page& page, Wait wait) override {
    if (wait != Wait::InEntry) {
      screens.push_back(GridText(page));
      bellsBefore.push_back(bells);
      if (keepPages) pages.push_back(page);
    }
    lastPage = page;
    if (wait == Wait::AnyKey) {
      // A single key press takes a whole scripted line, as in the batch mode.
      while (!keys_.empty() && keys_.front().code == KeyCode::Character) keys_.pop_front();
      if (keys_.empty()) return Key{KeyCode::EndOfInput};
      Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (keys_.empty()) return Key{KeyCode::EndOfInput};
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Bell() override { ++bells; }
  void Finish(const Page& page) override {
    lastPage = page;
    finalScreen = GridText(page);
  }

  bool AllTyped() const { return keys_.empty(); }

  // Pages are big, so only the tests that look at them ask for them.
  bool keepPages = false;

  std::vector<std::string> screens;  // the grid at every new entry and key wait
  std::vector<int> bellsBefore;      // the bells rung before each of those waits
  std::vector<Page> pages;           // the page at each of those waits, with keepPages
  std::string finalScreen;
  Page lastPage;
  int bells = 0;

 private:
  std::deque<Key> keys_;
};

}  // namespace morv::test

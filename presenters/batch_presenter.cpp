#include "presenters/batch_presenter.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "console/cp437.h"
#include "console/page.h"
#include "console/screen_picture.h"

namespace morv {
namespace {

// Types the input line by line. Every line is one entry: its characters, then Enter.
class BatchPresenter final : public Presenter {
 public:
  BatchPresenter(std::istream& input, std::ostream& output, std::string screensDirectory)
      : input_(input), output_(output), screensDirectory_(std::move(screensDirectory)) {
    if (!screensDirectory_.empty()) {
      std::error_code ignored;
      std::filesystem::create_directories(screensDirectory_, ignored);
    }
  }

  Key NextKey(const Page& page, Wait wait) override {
    // One picture per entry and per key wait, not one per typed character.
    if (wait != Wait::InEntry) Picture(page);
    if (wait == Wait::AnyKey) {
      // A single key takes a whole line, whatever it holds.
      const bool read = ReadLine();
      typed_.clear();
      return read ? Key{KeyCode::Enter} : Key{KeyCode::EndOfInput};
    }
    if (typed_.empty() && !ReadLine()) return Key{KeyCode::EndOfInput};
    const Key key = typed_.front();
    typed_.pop_front();
    return key;
  }

  // The batch mode has no bell to sound.
  void Bell() override {}

  void Finish(const Page& page) override {
    Picture(page);
    output_ << GridText(page);
    output_.flush();
  }

 private:
  // Takes the next line of the input into the keys to type. Returns false at its end.
  bool ReadLine() {
    std::string line;
    if (!std::getline(input_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    typed_.clear();
    for (unsigned char character : Cp437FromUtf8(line))
      typed_.push_back(Key{KeyCode::Character, character});
    typed_.push_back(Key{KeyCode::Enter});
    return true;
  }

  void Picture(const Page& page) {
    if (screensDirectory_.empty()) return;
    char name[16];
    std::snprintf(name, sizeof name, "%04d", ++pictures_);
    const std::filesystem::path base = std::filesystem::path(screensDirectory_) / name;
    WritePng(page, base.string() + ".png");
    std::ofstream text(base.string() + ".txt", std::ios::binary);
    text << GridText(page);
  }

  std::istream& input_;
  std::ostream& output_;
  std::string screensDirectory_;
  std::deque<Key> typed_;
  int pictures_ = 0;
};

}  // namespace

std::unique_ptr<Presenter> MakeBatchPresenter(std::istream& input, std::ostream& output,
                                              std::string screensDirectory) {
  return std::make_unique<BatchPresenter>(input, output, std::move(screensDirectory));
}

}  // namespace morv

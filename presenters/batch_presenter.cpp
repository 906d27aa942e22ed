#include "presenters/batch_presenter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <ostream>

#include "console/page.h"
#include "console/screen_picture.h"
#include "system/output_file.h"
#include "text/cp437.h"

namespace morv {
namespace {

volatile sig_atomic_t endSignalled = 0;
// The longest line of the input taken as an answer, in bytes: far more than the 255
// characters an entry holds, in any encoding.
constexpr std::size_t kLongestLine = 65536;
int nullInput = -1;
bool screensLost = false;

// A read of the input waiting on a pipe returns at once, as the handler is installed
// without SA_RESTART. One that has not begun yet would still wait for a line nobody may
// send, so the input is turned to the null device: it reads the end of the input at once.
void OnEndSignal(int) {
  endSignalled = 1;
  if (nullInput >= 0) dup2(nullInput, STDIN_FILENO);
}

// SIGTERM and SIGHUP ask the run to end: they act as the break key, at the next wait or
// between two steps, so a report being written is finished whole.
class EndSignals {
 public:
  explicit EndSignals(bool inputIsStandardInput) {
    if (inputIsStandardInput && nullInput < 0) nullInput = open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &savedTerm_);
    sigaction(SIGHUP, &action, &savedHangUp_);
  }
  ~EndSignals() {
    sigaction(SIGTERM, &savedTerm_, nullptr);
    sigaction(SIGHUP, &savedHangUp_, nullptr);
  }
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  struct sigaction savedTerm_ {};
  struct sigaction savedHangUp_ {};
};

// Types the input line by line. Every line is one entry: its characters, then Enter.
class BatchPresenter final : public Presenter {
 public:
  BatchPresenter(std::istream& input, std::ostream& output, std::string screensDirectory)
      : input_(input),
        output_(output),
        screensDirectory_(std::move(screensDirectory)),
        endSignals_(&input == &std::cin) {
    if (!screensDirectory_.empty()) {
      std::error_code ignored;
      std::filesystem::create_directories(screensDirectory_, ignored);
    }
  }

  Key NextKey(const Page& page, Wait wait) override {
    // One picture per entry and per key wait, not one per typed character.
    if (wait != Wait::InEntry) Picture(page);
    // After a request to end, no wait reads the input: the interrupt's key wait ends at once.
    // A screen that could not be written ends the run the same way: the pictures asked for
    // would no longer follow the dialogue.
    if (endSignalled || screensLost) return Key{KeyCode::Interrupt};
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

  // A request to end is told once; every later wait returns at once anyway.
  bool InterruptRequested() override {
    if (!endSignalled || endReported_) return false;
    return endReported_ = true;
  }

  void Finish(const Page& page) override {
    Picture(page);
    output_ << GridText(page);
    output_.flush();
  }

 private:
  // Takes the next line of the input into the keys to type. Returns false at its end, at a
  // request to end, and at a line longer than any answer (input without line ends, such as
  // /dev/zero), which would otherwise be held in memory whole.
  bool ReadLine() {
    std::string line;
    for (;;) {
      if (endSignalled) return false;
      const int character = input_.get();
      if (character == std::char_traits<char>::eof()) {
        if (line.empty()) return false;
        break;
      }
      if (character == '\n') break;
      if (line.size() >= kLongestLine) {
        std::cerr << "morv: una riga delle risposte supera i " << kLongestLine
                  << " byte: le risposte finiscono qui\n";
        input_.setstate(std::ios::eofbit);
        return false;
      }
      line.push_back(static_cast<char>(character));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    typed_.clear();
    for (unsigned char character : Cp437FromUtf8(line))
      typed_.push_back(Key{KeyCode::Character, character});
    typed_.push_back(Key{KeyCode::Enter});
    return true;
  }

  // Each picture and each text is written whole or not at all; the first that cannot be is
  // told on standard error, and no further screen is written.
  void Picture(const Page& page) {
    if (screensDirectory_.empty() || screensLost) return;
    char name[16];
    std::snprintf(name, sizeof name, "%04d", ++pictures_);
    const std::string base = (std::filesystem::path(screensDirectory_) / name).string();
    std::string why;
    if (WritePng(page, base + ".png", why) && WriteWholeFile(base + ".txt", GridText(page), why))
      return;
    screensLost = true;
    std::cerr << "morv: schermata non scritta: " << why << "\n";
  }

  std::istream& input_;
  std::ostream& output_;
  std::string screensDirectory_;
  std::deque<Key> typed_;
  int pictures_ = 0;
  EndSignals endSignals_;
  bool endReported_ = false;
};

}  // namespace

bool BatchScreensLost() { return screensLost; }

std::unique_ptr<Presenter> MakeBatchPresenter(std::istream& input, std::ostream& output,
                                              std::string screensDirectory) {
  return std::make_unique<BatchPresenter>(input, output, std::move(screensDirectory));
}

}  // namespace morv

// The window run as a person would: under a virtual X server, typed into with xdotool, its
// picture saved with F12 and compared with the batch mode's picture of the same screen.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "console/keys.h"
#include "presenters/child_process.h"
#include "support/program_run.h"

namespace morv::test {
namespace {

namespace fs = std::filesystem;

// The four answers of the title screen that lead to the circular method's first prompt,
// where the page carries the whole figure.
const std::vector<std::string> kAnswers = {"prova.arc", "Pendio di prova", "0.08", "1"};

// A virtual X server on a display number of its own choosing, ready once it has told it. It
// does not reset when its last client leaves, so that the program's connection never meets
// the server in the middle of a reset that one of xdotool's short queries set off.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const fs::path& directory) {
    int ready[2];
    if (pipe(ready) != 0) return;
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, directory, directory / "xvfb.log", ready[1]);
    close(ready[1]);
    std::string number;
    char character;
    while (read(ready[0], &character, 1) == 1 && character != '\n') number += character;
    close(ready[0]);
    if (!number.empty()) name_ = ":" + number;
  }

  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("Xvfb") || !HaveTool("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    directory_ = FreshDirectory("morv-window");
    fs::create_directories(directory_ / "window");
    display_ = std::make_unique<VirtualDisplay>(directory_);
    ASSERT_FALSE(display_->name().empty()) << ReadBytes(directory_ / "xvfb.log");
    // The X and sound libraries keep a few allocations to the end; they are not MORV's.
    morv_ = std::make_unique<ChildProcess>(Command(), Environment(), directory_ / "window",
                                           directory_ / "window.log");
    // The window appears, or the program ends at once when it was built without one.
    WaitUntil([&] {
      window_ = Xdotool("search --name '^MORV$'");
      return !window_.empty() || !morv_->Running();
    });
    if (window_.empty() &&
        ReadBytes(directory_ / "window.log").find("senza SDL2") != std::string::npos) {
      GTEST_SKIP() << "built without the window";
    }
    ASSERT_FALSE(window_.empty()) << ReadBytes(directory_ / "window.log") << "\nXvfb:\n"
                                  << ReadBytes(directory_ / "xvfb.log");
    window_.resize(window_.find('\n'));
    Xdotool("windowfocus --sync " + window_);
  }

  // The sound of the bell goes nowhere, as on a machine with a sound card nobody hears.
  virtual std::string AudioDriver() const { return "SDL_AUDIODRIVER=dummy"; }
  std::vector<std::string> Environment() const {
    std::vector<std::string> environment = {"DISPLAY=" + display_->name(),
                                            "ASAN_OPTIONS=detect_leaks=0"};
    if (!AudioDriver().empty()) environment.push_back(AudioDriver());
    return environment;
  }

  // The program as this fixture starts it, its standard input from /dev/null.
  virtual std::vector<std::string> Command() const { return {MORV_BINARY, "--window"}; }

  void TearDown() override {
    morv_.reset();
    display_.reset();
    if (!directory_.empty()) fs::remove_all(directory_);
  }

  std::string Xdotool(const std::string& arguments) {
    return Output("DISPLAY=" + display_->name() + " timeout 20 xdotool " + arguments +
                  " 2>/dev/null");
  }

  void TypeLine(const std::string& line) {
    Xdotool("type --delay 5 '" + line + "'");
    Xdotool("key Return");
  }

  // Presses the key again and again until the program has ended: a key that falls within
  // the pause after the last screen came up counts as typed ahead and is dropped, and a busy
  // machine can stretch that pause.
  void PressUntilTheEnd(const std::string& key) {
    WaitUntil([&] {
      Xdotool("key " + key);
      return WaitUntil([&] { return !morv_->Running(); }, 0.5);
    });
  }

  std::vector<fs::path> SavedPictures() {
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(directory_ / "window"))
      if (entry.path().filename().string().starts_with("morv-")) pictures.push_back(entry.path());
    return pictures;
  }

  // The picture F12 saved, once it is complete: its contents stop changing.
  std::string SettledPicture() {
    std::string saved;
    WaitUntil([&] {
      std::string now = ReadBytes(SavedPictures()[0]);
      bool settled = !now.empty() && now == saved;
      saved = now;
      return settled;
    });
    return saved;
  }

  fs::path directory_;
  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<ChildProcess> morv_;
  std::string window_;
};

// The window with its answers recorded: an answer is in the record once its entry has taken
// it, so a key pressed after that reaches the screen that follows it, however far behind the
// typing the program runs on a busy machine.
class RecordedWindowRun : public WindowRun {
 protected:
  std::vector<std::string> Command() const override {
    return {MORV_BINARY, "--window", "--record", (directory_ / "record.txt").string()};
  }
  std::size_t AnswersTaken() const {
    const std::string record = ReadBytes(directory_ / "record.txt");
    return static_cast<std::size_t>(std::count(record.begin(), record.end(), '\n'));
  }
};

TEST_F(RecordedWindowRun, F12SavesThePagePixelForPixelAsTheBatchModeShowsIt) {
  for (const std::string& answer : kAnswers) TypeLine(answer);
  ASSERT_TRUE(WaitUntil([&] { return AnswersTaken() == kAnswers.size(); }))
      << ReadBytes(directory_ / "window.log");
  Xdotool("key F12");
  ASSERT_TRUE(WaitUntil([&] { return SavedPictures().size() == 1; }))
      << ReadBytes(directory_ / "window.log");
  std::string saved = SettledPicture();

  std::string input;
  for (const std::string& answer : kAnswers) input += answer + "\n";
  RunProgram(directory_, "--batch --screens batch", input);
  // Picture 1 is the first prompt, so the screen after four answers is picture 5.
  ASSERT_TRUE(ReadBytes(directory_ / "batch/0005.txt").find("L(m) =") != std::string::npos);
  EXPECT_TRUE(saved == ReadBytes(directory_ / "batch/0005.png"))
      << "the window's picture differs from the batch picture";
}

TEST_F(RecordedWindowRun, EditingKeysChangeTheEntry) {
  // "provx", Backspace, "a", Home, Delete, "P", End, ".arc": "Prova.arc".
  Xdotool("type --delay 5 'provx'");
  Xdotool("key BackSpace a Home Delete P End");
  TypeLine(".arc");
  ASSERT_TRUE(WaitUntil([&] { return AnswersTaken() == 1; }));
  EXPECT_EQ(ReadBytes(directory_ / "record.txt"), "Prova.arc\n");
  Xdotool("key F12");
  ASSERT_TRUE(WaitUntil([&] { return SavedPictures().size() == 1; }));
  std::string saved = SettledPicture();
  RunProgram(directory_, "--batch --screens batch", "Prova.arc\n");
  EXPECT_TRUE(saved == ReadBytes(directory_ / "batch/0002.png"))
      << "the window's entry differs from \"Prova.arc\"";
}

// xdotool presses the keypad's keys with the modifiers of their digits, while SDL keeps its
// own idea of Num Lock: each press must type its character and move nothing.
TEST_F(RecordedWindowRun, TheKeypadTypesItsDigitsAndPoint) {
  Xdotool("key --delay 5 KP_0 KP_Decimal KP_0 KP_7 KP_Enter");
  ASSERT_TRUE(WaitUntil([&] { return AnswersTaken() == 1; }))
      << ReadBytes(directory_ / "window.log");
  EXPECT_EQ(ReadBytes(directory_ / "record.txt"), "0.07\n");
}

TEST_F(WindowRun, CtrlBreakInterruptsAndAKeyEndsTheProgram) {
  TypeLine(kAnswers[0]);
  Xdotool("key ctrl+Pause");
  PressUntilTheEnd("space");
  EXPECT_EQ(morv_->WaitForExit(), 2) << ReadBytes(directory_ / "window.log");
}

TEST_F(WindowRun, CtrlCDuringAnEntryInterrupts) {
  Xdotool("type --delay 5 'prova'");
  // Ctrl+C goes with every Return: on a busy machine the first may still fall within the
  // pause in which keys typed ahead of the title screen are dropped. Whichever entry it then
  // reaches, it ends the program as the interrupt, and a Return ends its key wait.
  PressUntilTheEnd("ctrl+c Return");
  EXPECT_EQ(morv_->WaitForExit(), 2) << ReadBytes(directory_ / "window.log");
}

// Closing the window and SIGTERM reach the program as the same quit event; it ends as the
// keyboard interrupt does, without waiting for a key nobody can press.
TEST_F(WindowRun, AQuitEndsTheProgramAsTheInterrupt) {
  TypeLine(kAnswers[0]);
  kill(morv_->pid(), SIGTERM);
  EXPECT_EQ(morv_->WaitForExit(), 2) << ReadBytes(directory_ / "window.log");
}

// The names of the program's threads that belong to SDL's audio.
std::vector<std::string> AudioThreads(pid_t pid) {
  std::vector<std::string> names;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::string name = ReadBytes(task.path() / "comm");
    if (name.starts_with("SDLAudio") || name.starts_with("SDLHotplug")) names.push_back(name);
  }
  return names;
}

// The title screen rings the bell. Once its tone has played, no sound thread is left to use
// the processor while the window waits.
TEST_F(WindowRun, TheSoundStopsOnceTheBellHasRung) {
  EXPECT_TRUE(WaitUntil([&] { return AudioThreads(morv_->pid()).empty(); }))
      << AudioThreads(morv_->pid())[0];
  TypeLine(kAnswers[0]);
  kill(morv_->pid(), SIGTERM);
  EXPECT_EQ(morv_->WaitForExit(), 2);
}

// The sound libraries' own driver choice, which on a machine without a sound card finds
// none: the bell stays silent and standard error stays clean.
class WindowWithTheSystemsSound : public WindowRun {
 protected:
  std::string AudioDriver() const override { return ""; }
};

TEST_F(WindowWithTheSystemsSound, TheBellSaysNothingOnStandardError) {
  TypeLine(kAnswers[0]);
  kill(morv_->pid(), SIGTERM);
  EXPECT_EQ(morv_->WaitForExit(), 2);
  EXPECT_EQ(ReadBytes(directory_ / "window.log"), "");
}

// Started from a desktop launcher: no option, standard input /dev/null, a display there.
class LauncherStart : public WindowRun {
 protected:
  std::vector<std::string> Command() const override { return {MORV_BINARY}; }
};

TEST_F(LauncherStart, InputFromTheNullDeviceOpensTheWindow) {
  kill(morv_->pid(), SIGTERM);
  EXPECT_EQ(morv_->WaitForExit(), 2) << ReadBytes(directory_ / "window.log");
}

// The same with standard input closed altogether.
class ClosedInputStart : public WindowRun {
 protected:
  std::vector<std::string> Command() const override {
    return {"sh", "-c", "exec \"$0\" <&-", MORV_BINARY};
  }
};

TEST_F(ClosedInputStart, ClosedInputOpensTheWindow) {
  kill(morv_->pid(), SIGTERM);
  EXPECT_EQ(morv_->WaitForExit(), 2) << ReadBytes(directory_ / "window.log");
}

}  // namespace
}  // namespace morv::test

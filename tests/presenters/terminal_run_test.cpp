// The terminal run as a person would: inside tmux, typed into with send-keys, and read back
// with capture-pane, cell by cell.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "child_process.h"
#include "console/keys.h"
#include "support/program_run.h"
#include "text/utf8.h"

namespace morv::test {
namespace {

namespace fs = std::filesystem;

// tmux draws the 80 x 25 grid in the middle of its 100 x 30 pane: two rows down and ten
// columns in.
constexpr int kTopOffset = 2;
constexpr int kLeftOffset = 10;

const std::vector<std::string> kAnswers = {"prova.arc", "Pendio di prova", "0.08", "1"};

// What tmux shows, one character per cell; a malformed byte shows as U+FFFD.
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t at = 0; at < utf8.size();) out.push_back(NextUtf8(utf8, at).value_or(U'\uFFFD'));
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool IsBraille(char32_t c) { return c >= U'\u2800' && c <= U'\u28ff'; }

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("tmux")) GTEST_SKIP() << "tmux missing";
    directory_ = FreshDirectory(
        "morv-terminal-" +
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A server of its own for every test: one test's server may still be going away when
    // the next test of the same process starts.
    static int sessions = 0;
    socket_ = "morv-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
    // The shell notes the terminal's settings before and after MORV, and MORV's exit code.
    std::string command =
        "ulimit -c 0; stty -g > before; env -u DISPLAY -u WAYLAND_DISPLAY "
        "ASAN_OPTIONS=detect_leaks=0 " +
        std::string(MORV_BINARY) + " " + Options() +
        " 2> errors; echo $? > rc; stty -g > after; sleep 600";
    Tmux("-f /dev/null new-session -d -s morv -x 100 -y 30 -c " + directory_.string() + " '" +
         command + "'");
    ASSERT_TRUE(WaitForText("Nome del File di Archivio")) << Screen();
  }

  // How the program is started; without a display, a terminal is what it finds.
  virtual std::string Options() { return "--terminal"; }

  void TearDown() override {
    if (socket_.empty()) return;
    Tmux("kill-server");
    fs::remove_all(directory_);
  }

  std::string Tmux(const std::string& arguments) {
    return Output("tmux -u -L " + socket_ + " " + arguments + " 2>/dev/null");
  }
  std::string Screen() { return Tmux("capture-pane -p -t morv"); }
  bool WaitForText(const std::string& text) {
    return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
  }
  void TypeLine(const std::string& line) {
    Tmux("send-keys -t morv -l '" + line + "'"), Tmux("send-keys -t morv Enter");
  }

  // The cell of the grid (row 1 to 25, column 1 to 80) as the pane shows it.
  char32_t CellShown(const std::vector<std::u32string>& pane, int row, int column) {
    const std::u32string& line = pane.at(kTopOffset + row - 1);
    std::size_t at = kLeftOffset + column - 1;
    return at < line.size() ? line[at] : U' ';
  }

  std::optional<std::string> ExitCode() {
    std::string code;
    WaitUntil([&] { return !(code = ReadBytes(directory_ / "rc")).empty(); });
    if (code.empty()) return std::nullopt;
    return TrimRight(code.substr(0, code.find('\n')));
  }

  // Presses the key again and again until the program has ended: a key that falls within
  // the pause after the last screen came up counts as typed ahead and is dropped, and a busy
  // machine can stretch that pause.
  void PressUntilTheEnd(const std::string& key) {
    WaitUntil([&] {
      Tmux("send-keys -t morv " + key);
      return WaitUntil([&] { return !ReadBytes(directory_ / "rc").empty(); }, 0.5);
    });
  }

  void ExpectTerminalRestored() {
    ASSERT_TRUE(WaitUntil([&] { return !ReadBytes(directory_ / "after").empty(); }));
    EXPECT_EQ(ReadBytes(directory_ / "before"), ReadBytes(directory_ / "after"));
    EXPECT_EQ(Tmux("display -p -t morv '#{alternate_on} #{cursor_flag}'"), "0 1\n");
  }

  pid_t MorvPid() {
    pid_t shell = std::stoi(Tmux("display -p -t morv '#{pane_pid}'"));
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::string stat = ReadBytes(entry.path() / "stat");
      std::size_t close = stat.rfind(')');
      if (close == std::string::npos || stat.find("(morv)") == std::string::npos) continue;
      int parent = 0;
      if (std::sscanf(stat.c_str() + close + 2, "%*c %d", &parent) == 1 && parent == shell)
        return std::stoi(entry.path().filename().string());
    }
    return -1;
  }

  fs::path directory_;
  std::string socket_;
};

TEST_F(TerminalRun, PromptsAndFigureStandInTheirCells) {
  for (const std::string& answer : kAnswers) TypeLine(answer);
  ASSERT_TRUE(WaitForText("L(m) =")) << Screen();

  std::string input;
  for (const std::string& answer : kAnswers) input += answer + "\n";
  RunProgram(directory_, "--batch --screens batch", input);
  std::vector<std::string> batch = Lines(ReadBytes(directory_ / "batch/0005.txt"));
  ASSERT_EQ(batch.size(), 25u);

  std::vector<std::u32string> pane;
  for (const std::string& line : Lines(Screen())) pane.push_back(Decode(line));
  ASSERT_EQ(pane.size(), 30u);
  // The text rows of the screen, each in its own cells.
  for (int row : {1, 2, 3, 18}) {
    std::string shown;
    for (int column = 1; column <= 80; ++column)
      shown += static_cast<char>(CellShown(pane, row, column));
    EXPECT_EQ(TrimRight(shown), batch[row - 1]) << "row " << row;
  }
  // The dimension line beside H runs down the left edge of column 13, in rows 8 to 12.
  for (int row = 8; row <= 12; ++row)
    EXPECT_EQ(CellShown(pane, row, 13), U'\u2847') << "row " << row;
  // Label text written beside the figure stays text.
  EXPECT_EQ(CellShown(pane, 10, 14), U'H');
  int figureCells = 0;
  for (int row = 4; row <= 17; ++row)
    for (int column = 1; column <= 80; ++column)
      figureCells += IsBraille(CellShown(pane, row, column));
  EXPECT_GT(figureCells, 200);
  // The cursor waits after the prompt.
  EXPECT_EQ(Tmux("display -p -t morv '#{cursor_y} #{cursor_flag}'"),
            std::to_string(kTopOffset + 17) + " 1\n");
}

// The review panel's outline is drawn across the slice's data line: the line stays text.
TEST_F(TerminalRun, TheReviewPanelShowsTheSlicesDataLine) {
  for (const char* answer : {"prova.arc", "Pendio di prova", "0.07", "1", "10", "5", "18000", "30",
                             "10000", "2", "3", "12", "5", "3"})
    TypeLine(answer);
  ASSERT_TRUE(WaitForText("Dati Striscia")) << Screen();
  ASSERT_TRUE(WaitForText("Yt(N/m3) =")) << Screen();
  std::vector<std::u32string> pane;
  for (const std::string& line : Lines(Screen())) pane.push_back(Decode(line));
  ASSERT_EQ(pane.size(), 30u);
  // The text of a row from column 2 on, where the panel writes it; the panel's sides in the
  // cells around it stay drawn.
  auto textShown = [&](int row, std::size_t length) {
    std::string shown;
    for (int column = 2; column < 2 + static_cast<int>(length); ++column)
      shown += static_cast<char>(CellShown(pane, row, column));
    return shown;
  };
  const std::string title = "Controllo-Variazione-Input Dati Striscia       n. 3";
  const std::string data = "dX 3.00  X  7.50  Y  5.60  z  2.85  u  0.00  h1000.00";
  EXPECT_EQ(textShown(19, title.size()), title);
  EXPECT_EQ(textShown(20, data.size()), data);
  // The figure's label z, which a line of the figure crosses, stays a z.
  EXPECT_EQ(CellShown(pane, 12, 46), U'z');
}

TEST_F(TerminalRun, EditingKeysChangeTheEntry) {
  // "provx", Backspace, "a", Home, Delete, "P", End, then Enter: "Prova".
  Tmux("send-keys -t morv -l provx");
  Tmux("send-keys -t morv BSpace a Home DC P End");
  Tmux("send-keys -t morv -l .arc");
  Tmux("send-keys -t morv Enter");
  ASSERT_TRUE(WaitForText("Descrizione del Lavoro")) << Screen();
  EXPECT_NE(Screen().find("Archivio.......................  Prova.arc"), std::string::npos)
      << Screen();
}

TEST_F(TerminalRun, CtrlCInterruptsAndTheTerminalComesBack) {
  Tmux("send-keys -t morv -l prova");
  Tmux("send-keys -t morv C-c");
  ASSERT_TRUE(WaitForText("*Interruzione*")) << Screen();
  EXPECT_NE(Screen().find("Premere un tasto per tornare al sistema"), std::string::npos);
  PressUntilTheEnd("x");
  EXPECT_EQ(ExitCode(), "2") << ReadBytes(directory_ / "errors");
  ExpectTerminalRestored();
}

// A key typed together with the interrupt is typed ahead of the last key's wait: it must not
// end the program before its last screen could be read.
TEST_F(TerminalRun, AKeyTypedAheadDoesNotEndTheProgram) {
  Tmux("send-keys -t morv C-c x");
  ASSERT_TRUE(WaitForText("*Interruzione*")) << Screen();
  usleep(3 * kTypedAheadPauseMs * 1000);
  EXPECT_TRUE(ReadBytes(directory_ / "rc").empty());
  PressUntilTheEnd("y");
  EXPECT_EQ(ExitCode(), "2");
  ExpectTerminalRestored();
}

TEST_F(TerminalRun, TheTerminalComesBackAfterASignal) {
  pid_t morv = MorvPid();
  ASSERT_GT(morv, 0);
  kill(morv, SIGTERM);
  EXPECT_EQ(ExitCode(), "2");
  ExpectTerminalRestored();
}

TEST_F(TerminalRun, SigintIsTheKeyboardInterrupt) {
  pid_t morv = MorvPid();
  ASSERT_GT(morv, 0);
  kill(morv, SIGINT);
  ASSERT_TRUE(WaitForText("*Interruzione*")) << Screen();
  PressUntilTheEnd("Enter");
  EXPECT_EQ(ExitCode(), "2");
  ExpectTerminalRestored();
}

TEST_F(TerminalRun, TheTerminalComesBackAfterACrash) {
  pid_t morv = MorvPid();
  ASSERT_GT(morv, 0);
  kill(morv, SIGSEGV);
  EXPECT_EQ(ExitCode(), std::to_string(128 + SIGSEGV));
  ExpectTerminalRestored();
}

// Every other signal that ends a process gives the terminal back first, then ends it as the
// signal does.
class TerminalSignal : public TerminalRun, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalSignal, TheTerminalComesBackAndTheSignalEndsTheProgram) {
  pid_t morv = MorvPid();
  ASSERT_GT(morv, 0);
  kill(morv, GetParam());
  EXPECT_EQ(ExitCode(), std::to_string(128 + GetParam()));
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, TerminalSignal,
                         ::testing::Values(SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM,
                                           SIGPROF, SIGRTMIN),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param) ? sigabbrev_np(info.param)
                                                                       : "RT");
                         });

TEST_F(TerminalRun, TooSmallATerminalGetsAMessageAndThePictureComesBack) {
  Tmux("resize-window -t morv -x 70 -y 20");
  ASSERT_TRUE(WaitForText("almeno 80 x 25")) << Screen();
  Tmux("resize-window -t morv -x 100 -y 30");
  EXPECT_TRUE(WaitForText("Nome del File di Archivio")) << Screen();
}

// A run in the terminal with its answers recorded: the record, given to the batch mode,
// makes the same archive byte for byte.
class RecordedRun : public TerminalRun {
  std::string Options() override { return "--terminal --record risposte.txt"; }
};

TEST_F(RecordedRun, TheRecordReplayedInTheBatchModeMakesTheSameArchive) {
  // The circular worked example, with a number refused and an entry corrected on the way.
  const std::vector<std::string> answers = {
      "prova.arc", "Pendio di prova", "0.07", "1", "1O", "10", "5",  "18000",
      "30",        "10000",           "2",    "3", "12", "5",  "-1", "n"};
  for (const std::string& answer : answers) {
    if (answer == "5") Tmux("send-keys -t morv -l 6"), Tmux("send-keys -t morv BSpace");
    Tmux("send-keys -t morv -l -- '" + answer + "'"), Tmux("send-keys -t morv Enter");
  }
  ASSERT_EQ(ExitCode(), "0") << Screen();
  std::string expected;
  for (const std::string& answer : answers) expected += answer + "\n";
  EXPECT_EQ(ReadBytes(directory_ / "risposte.txt"), expected);

  fs::create_directory(directory_ / "replay");
  RunProgram(directory_ / "replay", "--batch", ReadBytes(directory_ / "risposte.txt"));
  const std::string archive = ReadBytes(directory_ / "prova.arc");
  EXPECT_NE(archive.find("PROGRAMMA:MORV"), std::string::npos);
  EXPECT_TRUE(archive == ReadBytes(directory_ / "replay" / "prova.arc"))
      << "the replayed archive differs";
}

class AutomaticRun : public TerminalRun {
  std::string Options() override { return ""; }
};

TEST_F(AutomaticRun, WithoutADisplayTheTerminalIsChosen) {
  TypeLine(kAnswers[0]);
  EXPECT_TRUE(WaitForText("Descrizione del Lavoro")) << Screen();
  EXPECT_EQ(Tmux("display -p -t morv '#{alternate_on}'"), "1\n");
}

}  // namespace
}  // namespace morv::test

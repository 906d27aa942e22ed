// The program itself, driven through the batch mode from a file of answers: exit codes, the
// screens directory, the last screen on standard output, and the options.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

using morv::test::ReadBytes;
using morv::test::WriteBytes;

using Outcome = morv::test::ProgramOutcome;
using morv::test::RunProgram;

class CommandLineTest : public morv::test::TempDirectoryTest {
 protected:
  // Runs the program in the test's directory with these answers, one per line.
  Outcome Run(const std::string& arguments, const std::vector<std::string>& answers = {}) {
    return RunProgram(directory_, arguments, Lines(answers));
  }

  static std::string Lines(const std::vector<std::string>& answers) {
    std::string text;
    for (const std::string& answer : answers) text += answer + "\n";
    return text;
  }
};

// A whole circular analysis: job data, slope, trial circle, no correction, no other circle.
std::vector<std::string> CircularRun(const std::string& archive) {
  return {archive, "Pendio di prova", "0.07", "1", "10", "5", "18000",
          "30",    "10000",           "2",    "3", "12", "5", "-1"};
}

TEST_F(CommandLineTest, NormalEndReturnsZeroAndPrintsTheLastScreen) {
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("n");
  const Outcome outcome = Run("--batch --screens screens", answers);
  EXPECT_EQ(outcome.code, 0) << outcome.errors;
  EXPECT_NE(outcome.output.find("ALTRO CERCHIO DI PROVA,S/N   n"), std::string::npos)
      << outcome.output;
  EXPECT_TRUE(fs::exists(directory_ / "PENDIO.ARC"));
  // One screen for every answer and the last one again at the end.
  const int screens = static_cast<int>(answers.size()) + 1;
  char last[16];
  std::snprintf(last, sizeof last, "%04d.txt", screens);
  EXPECT_EQ(ReadBytes(directory_ / "screens" / last), outcome.output);
  std::snprintf(last, sizeof last, "%04d.txt", screens + 1);
  EXPECT_FALSE(fs::exists(directory_ / "screens" / last));
  EXPECT_NE(ReadBytes(directory_ / "screens" / "0001.txt").find("Nome del File di Archivio"),
            std::string::npos);
}

TEST_F(CommandLineTest, EndOfTheAnswersEndsAsTheInterrupt) {
  const Outcome outcome = Run("--batch --screens screens", {"A.ARC", "Descrizione"});
  EXPECT_EQ(outcome.code, 2) << outcome.errors;
  EXPECT_TRUE(
      std::regex_search(outcome.output, std::regex("Sismica C .*\\.  \\*Interruzione\\*\n"
                                                   "Premere un tasto per tornare al sistema\n")))
      << outcome.output;
  // Three entries, the key wait that found no line, and the last screen again.
  EXPECT_EQ(ReadBytes(directory_ / "screens" / "0005.txt"), outcome.output);
  EXPECT_FALSE(fs::exists(directory_ / "screens" / "0006.txt"));
}

TEST_F(CommandLineTest, ErrorStopReturnsThreeAfterTakingOneLineAsTheKey) {
  // The archive's folder does not exist: the report cannot be written.
  std::vector<std::string> answers = CircularRun("missing-folder/PENDIO.ARC");
  answers.push_back("the key");
  const Outcome outcome = Run("--batch", answers);
  EXPECT_EQ(outcome.code, 3) << outcome.errors;
  EXPECT_TRUE(std::regex_search(
      outcome.output, std::regex(" nel modulo MORV     all'indirizzo [0-9A-F]{4}:[0-9A-F]{4}\n"
                                 "\nPremere un tasto per tornare al sistema\n")))
      << outcome.output;
}

TEST_F(CommandLineTest, AnswersWithCrLfAndUtf8AreTyped) {
  const Outcome outcome = RunProgram(directory_, "--batch", "A.ARC\r\nCittà\r\n");
  EXPECT_EQ(outcome.code, 2);
  EXPECT_TRUE(std::regex_search(outcome.output, std::regex("Lavoro\\.+  Città\n")))
      << outcome.output;
}

// Starts the batch mode in `directory` with the given descriptors as its input and output.
pid_t StartBatch(const fs::path& directory, int input, int output) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (chdir(directory.c_str()) != 0) _exit(127);
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  execl(MORV_BINARY, MORV_BINARY, "--batch", "--screens", "screens", nullptr);
  _exit(127);
}

// The exit code, or -1 when the child did not end within 20 seconds (it is killed then).
int ExitCodeOf(pid_t child) {
  int status = 0;
  for (int tries = 0; tries < 400; ++tries) {
    if (waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

// SIGTERM or SIGHUP while the answers come through a pipe that stays open: the run ends as
// the keyboard interrupt, without a line for its last key.
TEST_F(CommandLineTest, EndSignalsEndTheRunAsTheInterrupt) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signalNumber));
    fs::remove_all(directory_ / "screens");
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const int output =
        open((directory_ / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t morv = StartBatch(directory_, input[0], output);
    close(input[0]);
    close(output);
    ASSERT_EQ(write(input[1], "A.ARC\n", 6), 6);
    // The second entry's picture is written just before its line is read.
    for (int tries = 0; tries < 400 && !fs::exists(directory_ / "screens" / "0002.txt"); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(morv, signalNumber);
    EXPECT_EQ(ExitCodeOf(morv), 2);
    close(input[1]);
    EXPECT_NE(ReadBytes(directory_ / "output.txt").find("*Interruzione*\nPremere un tasto"),
              std::string::npos)
        << ReadBytes(directory_ / "output.txt");
  }
}

// Input without line ends (a megabyte of zero bytes, as /dev/zero gives without end) is never
// held whole: past 64 KB the answers end there, as at the end of the input, and the run says
// why. A long line that does end is still an answer, cut by the entry to what it holds.
TEST_F(CommandLineTest, ALineLongerThanAnyAnswerEndsTheInput) {
  const Outcome endless = RunProgram(directory_, "--batch", std::string(1000000, '\0'));
  EXPECT_EQ(endless.code, 2) << endless.errors;
  EXPECT_EQ(endless.errors,
            "morv: una riga delle risposte supera i 65536 byte: le risposte "
            "finiscono qui\n");
  const Outcome longName = RunProgram(directory_, "--batch", std::string(60000, 'A') + "\n");
  EXPECT_EQ(longName.code, 2) << longName.errors;
  EXPECT_EQ(longName.errors, "");
}

// The archive cannot grow past the file size limit: the write fails with its error and
// the program stops with "Disco pieno", leaving no part of the report behind.
TEST_F(CommandLineTest, FileSizeLimitStopsWithDiskFull) {
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("the key");
  const Outcome outcome = RunProgram(directory_, "--batch", Lines(answers), "ulimit -f 2");
  EXPECT_EQ(outcome.code, 3);
  EXPECT_NE(outcome.output.find("Disco pieno nel modulo"), std::string::npos) << outcome.output;
  EXPECT_FALSE(fs::exists(directory_ / "PENDIO.ARC"));
}

// Nobody reads the output any more: the last screen is lost, the run still ends normally.
TEST_F(CommandLineTest, OutputToAClosedPipeLeavesTheRunWhole) {
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("n");
  std::ofstream(directory_ / "answers.txt", std::ios::binary) << Lines(answers);
  int output[2];
  ASSERT_EQ(pipe(output), 0);
  close(output[0]);
  const int input = open((directory_ / "answers.txt").c_str(), O_RDONLY);
  const pid_t morv = StartBatch(directory_, input, output[1]);
  close(input);
  close(output[1]);
  EXPECT_EQ(ExitCodeOf(morv), 0);
  EXPECT_TRUE(fs::exists(directory_ / "PENDIO.ARC"));
}

// The record holds every answer as the dialogue took it; the key that ends a wait is an
// empty line, whatever the key was.
TEST_F(CommandLineTest, RecordHoldsEachAnswerAndAnEmptyLineForAKey) {
  std::vector<std::string> answers = CircularRun("missing-folder/PENDIO.ARC");
  answers.push_back("the key");
  const Outcome outcome = Run("--batch --record risposte.txt", answers);
  EXPECT_EQ(outcome.code, 3) << outcome.errors;
  answers.back() = "";
  EXPECT_EQ(ReadBytes(directory_ / "risposte.txt"), Lines(answers));
}

// Started with standard output closed, the record must not take its place.
TEST_F(CommandLineTest, RecordIsNeverTheOutput) {
  const std::vector<std::string> answers = {"A.ARC", "Descrizione"};
  std::ofstream(directory_ / "answers.txt", std::ios::binary) << Lines(answers);
  const std::string command = "cd '" + directory_.string() +
                              "' && '" MORV_BINARY
                              "' --batch --record risposte.txt < answers.txt >&-";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  EXPECT_EQ(ReadBytes(directory_ / "risposte.txt"), Lines(answers));
}

// A record that stops taking answers (a full disk) does not stop the dialogue, whose archive
// gets its report, but the run ends with 73 and says why, never 0 in silence.
TEST_F(CommandLineTest, RecordThatLosesAnswersEndsWith73) {
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("n");
  const Outcome outcome = Run("--batch --record /dev/full", answers);
  EXPECT_EQ(outcome.code, 73) << outcome.errors;
  EXPECT_NE(outcome.errors.find("morv: file delle risposte /dev/full incompleto: disco pieno"),
            std::string::npos)
      << outcome.errors;
  EXPECT_NE(ReadBytes(directory_ / "PENDIO.ARC").find("Pendio"), std::string::npos);
}

TEST_F(CommandLineTest, RecordThatCannotBeMadeStopsBeforeTheRun) {
  const Outcome missing = Run("--batch --record");
  EXPECT_EQ(missing.code, 64);
  const Outcome unwritable = Run("--batch --record manca/risposte.txt");
  EXPECT_EQ(unwritable.code, 73);
  EXPECT_NE(unwritable.errors.find("manca/risposte.txt"), std::string::npos) << unwritable.errors;
  EXPECT_EQ(unwritable.output, "");
}

// A record that is the archive or the answers being read would cut them: the run is
// refused before a byte of either changes, through any name of the file.
TEST_F(CommandLineTest, RecordOntoTheArchiveOrTheAnswersIsRefusedBeforeItCutsThem) {
  struct Case {
    const char* what;
    const char* record;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"the archive", "PENDIO.ARC", 3, "L'archivio e' il file delle risposte"},
      {"the archive through a link", "alias.arc", 3, "L'archivio e' il file delle risposte"},
      {"the answers being read", "input.txt", 73, "e' il file da cui si leggono le risposte"},
  };
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string archive = "vecchio archivio\r\n";
    WriteBytes(directory_ / "PENDIO.ARC", archive);
    fs::remove(directory_ / "alias.arc");
    fs::create_symlink("PENDIO.ARC", directory_ / "alias.arc");
    const Outcome outcome = Run(std::string("--batch --record ") + c.record, answers);
    EXPECT_EQ(outcome.code, c.code) << outcome.errors;
    EXPECT_NE((outcome.output + outcome.errors).find(c.message), std::string::npos)
        << outcome.output << outcome.errors;
    EXPECT_EQ(ReadBytes(directory_ / "PENDIO.ARC"), archive);
    EXPECT_EQ(ReadBytes(directory_ / "input.txt"), Lines(answers));
  }
}

// A crafted journal beside an archive of whole reports stops the batch run with the error
// stop before it writes: the archive keeps every byte and the journal stays for the user.
TEST_F(CommandLineTest, CraftedJournalStopsTheRunAndTheArchiveKeepsItsReports) {
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("n");
  ASSERT_EQ(Run("--batch", answers).code, 0);
  ASSERT_EQ(Run("--batch", answers).code, 0);
  const std::string archive = ReadBytes(directory_ / "PENDIO.ARC");
  const fs::path journal = fs::canonical(directory_ / "PENDIO.ARC").string() + "-journal";
  WriteBytes(journal, "MORV journal 1\n100 0\n\nfine\n");
  const Outcome outcome = Run("--batch", answers);
  EXPECT_EQ(outcome.code, 3);
  EXPECT_NE(outcome.output.find("Giornale dell'archivio danneggiato"), std::string::npos)
      << outcome.output;
  EXPECT_EQ(ReadBytes(directory_ / "PENDIO.ARC"), archive);
  EXPECT_EQ(ReadBytes(journal), "MORV journal 1\n100 0\n\nfine\n");
}

TEST_F(CommandLineTest, HelpVersionAndUnknownOptions) {
  const Outcome version = Run("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_TRUE(std::regex_match(version.output, std::regex("morv [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.output;

  const Outcome help = Run("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.output.find("--batch"), std::string::npos);
  EXPECT_NE(help.output.find("--screens DIR"), std::string::npos);

  const Outcome unknown = Run("--bogus");
  EXPECT_EQ(unknown.code, 64);
  EXPECT_NE(unknown.errors.find("--bogus"), std::string::npos);
  EXPECT_EQ(unknown.output, "");

  EXPECT_EQ(Run("--screens").code, 64);
  EXPECT_EQ(Run("--batch --window").code, 64);
  EXPECT_EQ(Run("--terminal --screens here").code, 64);
}

// The drawing module is built only where cairo is found.
bool HaveDrawingModule() {
  return fs::exists(fs::path(MORV_BINARY).parent_path() / "lib" / "morv" / "morv_drawing.so");
}

TEST_F(CommandLineTest, PlotsAreNumberedByTheReportsTheArchiveHolds) {
  if (!HaveDrawingModule()) GTEST_SKIP() << "built without the drawing module";
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("n");
  // Two runs append to one archive: the second run's report is the archive's second.
  for (int run = 0; run < 2; ++run) ASSERT_EQ(Run("--batch --plots plots", answers).code, 0);
  // A general analysis of three sections, accepted, into the same archive: its third report.
  std::vector<std::string> general = {"PENDIO.ARC", "Pendio di prova", "0.07", "2", "3"};
  for (const std::vector<std::string>& section : {std::vector<std::string>{"1", "0", "10", "10"},
                                                  {"2", "5", "8", "4"},
                                                  {"3", "10", "5", "1"}}) {
    general.insert(general.end(), section.begin(), section.end());
    general.insert(general.end(), {"", "20000", "30", "10000", "0"});
  }
  general.insert(general.end(), {"0", "n", "n"});
  ASSERT_EQ(Run("--batch --plots plots", general).code, 0);
  for (const char* name : {"001-circolare.svg", "001-circolare.png", "002-circolare.svg",
                           "002-circolare.png", "003-generale.svg", "003-generale.png"})
    EXPECT_TRUE(fs::exists(directory_ / "plots" / name)) << name;
  EXPECT_EQ(std::distance(fs::directory_iterator(directory_ / "plots"), {}), 6);

  // An analysis that ends before its report draws nothing.
  answers.resize(answers.size() - 3);
  EXPECT_EQ(Run("--batch --plots more", answers).code, 2);
  EXPECT_TRUE(fs::is_empty(directory_ / "more"));
}

TEST_F(CommandLineTest, PlotsFolderThatCannotBeMadeStopsBeforeTheRun) {
  WriteBytes(directory_ / "file", "not a folder");
  const Outcome outcome = Run("--batch --plots file/plots", CircularRun("PENDIO.ARC"));
  EXPECT_EQ(outcome.code, 73);
  EXPECT_NE(outcome.errors.find("file/plots"), std::string::npos) << outcome.errors;
  EXPECT_FALSE(fs::exists(directory_ / "PENDIO.ARC"));
}

TEST_F(CommandLineTest, PrintSetsAnArchiveAndRefusesAnythingElse) {
  if (!HaveDrawingModule()) GTEST_SKIP() << "built without the drawing module";
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("n");
  ASSERT_EQ(Run("--batch --plots plots", answers).code, 0);
  const std::string archive = ReadBytes(directory_ / "PENDIO.ARC");

  EXPECT_EQ(Run("print PENDIO.ARC --plots plots -o relazione.pdf").code, 0);
  EXPECT_EQ(ReadBytes(directory_ / "relazione.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(ReadBytes(directory_ / "PENDIO.ARC"), archive);

  WriteBytes(directory_ / "note.txt", "Non e' un archivio.\r\n");
  const Outcome refused = Run("print note.txt -o other.pdf");
  EXPECT_EQ(refused.code, 65) << refused.errors;
  EXPECT_FALSE(fs::exists(directory_ / "other.pdf"));
}

TEST_F(CommandLineTest, PrintTakesTheProjectsCoverAndTheFiguresTheSameEachTime) {
  if (!HaveDrawingModule()) GTEST_SKIP() << "built without the drawing module";
  std::vector<std::string> answers = CircularRun("PENDIO.ARC");
  answers.push_back("n");
  ASSERT_EQ(Run("--batch --plots plots", answers).code, 0);
  WriteBytes(directory_ / "progetto.toml", "[project]\ntitle = \"Variante SP 12\"\n");
  const std::string print = "print PENDIO.ARC --plots plots --figures --project progetto.toml ";
  setenv("SOURCE_DATE_EPOCH", "1714732400", 1);
  const Outcome first = Run(print + "-o uno.pdf");
  const Outcome second = Run(print + "-o due.pdf");
  unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(first.code, 0) << first.errors;
  ASSERT_EQ(second.code, 0) << second.errors;
  EXPECT_TRUE(ReadBytes(directory_ / "uno.pdf") == ReadBytes(directory_ / "due.pdf"));

  const struct {
    const char* project;
    const char* text;
    int code;
  } refusals[] = {
      {"manca.toml", nullptr, 66},
      {"errato.toml", "[project]\nauthor = \"X\"\n", 65},
      // What is no regular file is refused at once, never waited on nor read as empty.
      {"pipe.toml", nullptr, 66},
      {"cartella.toml", nullptr, 66},
      {"/dev/null", nullptr, 66},
      {"/dev/zero", nullptr, 66},
      {"profondo.toml", nullptr, 65},
  };
  mkfifo((directory_ / "pipe.toml").c_str(), 0600);
  fs::create_directory(directory_ / "cartella.toml");
  std::string deep = "a";
  for (int part = 1; part < 50000; ++part) deep += ".a";
  WriteBytes(directory_ / "profondo.toml", "[" + deep + "]\n");
  for (const auto& row : refusals) {
    SCOPED_TRACE(row.project);
    if (row.text != nullptr) WriteBytes(directory_ / row.project, row.text);
    const Outcome refused =
        Run(std::string("print PENDIO.ARC --project ") + row.project + " -o tre.pdf");
    EXPECT_EQ(refused.code, row.code) << refused.errors;
    EXPECT_NE(refused.errors.find(row.project), std::string::npos) << refused.errors;
    EXPECT_FALSE(fs::exists(directory_ / "tre.pdf"));
  }
}

}  // namespace

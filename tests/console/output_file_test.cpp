// The writer of every output: whole or absent, what it does with the things that can be at an
// output's name (devices, FIFOs, links, folders), and the temporaries a signal leaves.

#include "system/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/small_disk.h"
#include "support/temp_directory.h"
#include "system/guarded_files.h"

namespace {

namespace fs = std::filesystem;
using morv::ExistingOutput;
using morv::NewFileResult;
using morv::OutputFile;
using morv::WriteNewFile;
using morv::WriteWholeFile;
using morv::test::ReadBytes;
using morv::test::WriteBytes;

class OutputFileTest : public morv::test::TempDirectoryTest {
 protected:
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A file the user named on the command line, as -o names a PDF.
  static bool WriteNamedFile(const std::string& path, std::string_view bytes, std::string& why,
                             std::string_view signature = {}) {
    OutputFile file;
    if (!file.Open(path, ExistingOutput::Replace, why, morv::NamedBy::User, signature))
      return false;
    file.Write(bytes);
    return file.Commit(why);
  }

  static mode_t TypeOf(const fs::path& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
  }
};

TEST_F(OutputFileTest, ReplacesAWholeFileAndLeavesNoTemporary) {
  WriteBytes(directory_ / "out.txt", "old");
  chmod((directory_ / "out.txt").c_str(), 0640);
  std::string why;
  ASSERT_TRUE(WriteWholeFile((directory_ / "out.txt").string(), "new bytes", why)) << why;
  EXPECT_EQ(ReadBytes(directory_ / "out.txt"), "new bytes");
  // The file keeps the mode of the one it replaced.
  EXPECT_EQ(fs::status(directory_ / "out.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Names(directory_), std::vector<std::string>{"out.txt"});
}

// A device or a FIFO is written through and stays what it was; one that cannot take the
// bytes is refused at once, with the name as given.
TEST_F(OutputFileTest, DevicesAndFifosAreWrittenThroughAndNeverReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "only root makes device nodes";
  const struct {
    const char* name;
    mode_t type;
    dev_t device;
    bool written;
    const char* reason;
  } rows[] = {
      {"null", S_IFCHR, makedev(1, 3), true, ""},
      {"full", S_IFCHR, makedev(1, 7), false, "full: disco pieno"},
      {"fifo", S_IFIFO, 0, false, "fifo: nessun programma legge dalla FIFO"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path node = directory_ / row.name;
    ASSERT_EQ(mknod(node.c_str(), row.type | 0666, row.device), 0) << row.name;
    std::string why;
    EXPECT_EQ(WriteNamedFile(node.string(), std::string(100000, 'x'), why), row.written) << why;
    if (!row.written) {
      EXPECT_EQ(why, (directory_ / row.reason).string());
    }
    EXPECT_EQ(TypeOf(node), row.type);
  }
  EXPECT_EQ(Names(directory_), (std::vector<std::string>{"fifo", "full", "null"}));
}

TEST_F(OutputFileTest, AFifoWithAReaderGetsTheBytes) {
  const fs::path fifo = directory_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string why;
  EXPECT_TRUE(WriteNamedFile(fifo.string(), "bytes for the reader", why)) << why;
  char received[64] = {};
  EXPECT_EQ(read(reader, received, sizeof received), 20);
  close(reader);
  EXPECT_EQ(std::string(received), "bytes for the reader");
  EXPECT_EQ(TypeOf(fifo), S_IFIFO);
}

// A link the user named stays a link: its target is replaced in its own folder, or made there
// when it is missing, and no temporary is left in either folder.
TEST_F(OutputFileTest, ALinkAtTheNameIsFollowedAndKept) {
  fs::create_directory(directory_ / "real");
  WriteBytes(directory_ / "real" / "target.pdf", "old");
  const struct {
    const char* link;
    const char* target;
  } rows[] = {{"link.pdf", "real/target.pdf"}, {"dangling.pdf", "real/new.pdf"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.link);
    fs::create_symlink(row.target, directory_ / row.link);
    std::string why;
    ASSERT_TRUE(WriteNamedFile((directory_ / row.link).string(), row.link, why)) << why;
    EXPECT_EQ(fs::read_symlink(directory_ / row.link), row.target);
    EXPECT_EQ(ReadBytes(directory_ / row.target), row.link);
  }
  EXPECT_EQ(Names(directory_), (std::vector<std::string>{"dangling.pdf", "link.pdf", "real"}));
  EXPECT_EQ(Names(directory_ / "real"), (std::vector<std::string>{"new.pdf", "target.pdf"}));
}

// A name the program chose in an output folder is never written through a link, a device or a
// FIFO that someone put there: the link and its target, present or missing, stay as they were.
TEST_F(OutputFileTest, ANameTheProgramChoseIsNeverWrittenThroughALink) {
  fs::create_directory(directory_ / "out");
  WriteBytes(directory_ / "victim", "the user's file");
  fs::create_symlink("../victim", directory_ / "out" / "map.png");
  fs::create_symlink("../elsewhere.png", directory_ / "out" / "0001.png");
  ASSERT_EQ(mkfifo((directory_ / "out" / "0002.txt").c_str(), 0600), 0);
  for (const char* name : {"map.png", "0001.png", "0002.txt"}) {
    SCOPED_TRACE(name);
    const std::string path = (directory_ / "out" / name).string();
    std::string why;
    EXPECT_FALSE(WriteWholeFile(path, "picture", why));
    EXPECT_TRUE(why.starts_with(path + ": ")) << why;
    EXPECT_EQ(WriteNewFile(path, "picture", why), NewFileResult::NameTaken);
  }
  EXPECT_EQ(ReadBytes(directory_ / "victim"), "the user's file");
  EXPECT_FALSE(fs::exists(directory_ / "elsewhere.png"));
  EXPECT_EQ(Names(directory_ / "out"),
            (std::vector<std::string>{"0001.png", "0002.txt", "map.png"}));
  EXPECT_EQ(Names(directory_), (std::vector<std::string>{"out", "victim"}));
}

// No output replaces a file the run reads, under any of its names (a link, a second hard
// link); and an output with a signature replaces only a file of its kind, or an empty one.
TEST_F(OutputFileTest, AnOutputNeverReplacesTheRunsInputNorAFileOfAnotherKind) {
  WriteBytes(directory_ / "caso.toml", "L = 10\n");
  struct stat input {};
  ASSERT_EQ(stat((directory_ / "caso.toml").c_str(), &input), 0);
  morv::GuardFile(input.st_dev, input.st_ino, "il file del caso caso.toml",
                  (directory_ / "caso.toml").string());
  fs::create_symlink("caso.toml", directory_ / "link.pdf");
  fs::create_hard_link(directory_ / "caso.toml", directory_ / "second.pdf");
  for (const char* name : {"caso.toml", "link.pdf", "second.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = (directory_ / name).string();
    std::string why;
    EXPECT_FALSE(WriteNamedFile(path, "%PDF-1.5", why, "%PDF-"));
    EXPECT_EQ(why, path + ": e' il file del caso caso.toml, che non viene sostituito");
  }
  morv::ClearGuardedFiles();
  EXPECT_EQ(ReadBytes(directory_ / "caso.toml"), "L = 10\n");
  // A guard whose name no longer reaches the file's number (the guarded file was removed and
  // the number given to a new file) guards nothing.
  WriteBytes(directory_ / "nuovo.pdf", "%PDF-1.4 old");
  struct stat reused {};
  ASSERT_EQ(stat((directory_ / "nuovo.pdf").c_str(), &reused), 0);
  morv::GuardFile(reused.st_dev, reused.st_ino, "il file del caso tolto.toml",
                  (directory_ / "tolto.toml").string());
  std::string why;
  EXPECT_TRUE(WriteNamedFile((directory_ / "nuovo.pdf").string(), "%PDF-1.5 new", why, "%PDF-"))
      << why;
  morv::ClearGuardedFiles();

  WriteBytes(directory_ / "PENDIO.ARC", "archivio\r\n");
  WriteBytes(directory_ / "old.pdf", "%PDF-1.4 old");
  WriteBytes(directory_ / "empty.pdf", "");
  const struct {
    const char* name;
    bool replaced;
  } rows[] = {{"PENDIO.ARC", false}, {"old.pdf", true}, {"empty.pdf", true}, {"new.pdf", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = (directory_ / row.name).string();
    const std::string before = fs::exists(path) ? ReadBytes(path) : "";
    std::string why;
    EXPECT_EQ(WriteNamedFile(path, "%PDF-1.5 new", why, "%PDF-"), row.replaced) << why;
    EXPECT_EQ(ReadBytes(path), row.replaced ? "%PDF-1.5 new" : before);
  }
}

// /dev/stdout onto a pipe is a link that only the system resolves: the bytes go down the pipe.
TEST_F(OutputFileTest, StandardOutputOntoAPipeIsWrittenThrough) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::string why;
    _exit(WriteNamedFile("/dev/stdout", "down the pipe", why) ? 0 : 1);
  }
  close(fds[1]);
  std::string received;
  char buffer[64];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, got);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(received, "down the pipe");
}

TEST_F(OutputFileTest, RefusalsNameTheFileInItalianAndChangeNothing) {
  fs::create_directory(directory_ / "folder");
  WriteBytes(directory_ / "taken.svg", "another drawing");
  WriteBytes(directory_ / "file", "not a folder");
  std::string why;
  EXPECT_FALSE(WriteWholeFile((directory_ / "folder").string(), "x", why));
  EXPECT_EQ(why, (directory_ / "folder").string() + ": e' una cartella");
  EXPECT_FALSE(WriteWholeFile((directory_ / "file" / "out.pdf").string(), "x", why));
  EXPECT_EQ(why, (directory_ / "file" / "out.pdf").string() +
                     ": una parte del percorso non e' una cartella");
  EXPECT_EQ(WriteNewFile((directory_ / "taken.svg").string(), "mine", why),
            NewFileResult::NameTaken);
  EXPECT_EQ(ReadBytes(directory_ / "taken.svg"), "another drawing");
  EXPECT_EQ(WriteNewFile((directory_ / "free.svg").string(), "mine", why), NewFileResult::Written);
  EXPECT_EQ(Names(directory_),
            (std::vector<std::string>{"file", "folder", "free.svg", "taken.svg"}));
  EXPECT_TRUE(fs::is_empty(directory_ / "folder"));
}

TEST_F(OutputFileTest, AFullDiskLeavesTheOldFileWholeAndNoTemporary) {
  const morv::test::SmallDisk disk(directory_ / "disk", 64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const fs::path out = directory_ / "disk" / "out.pdf";
  WriteBytes(out, "the old PDF");
  std::string why;
  EXPECT_FALSE(WriteWholeFile(out.string(), std::string(200000, 'x'), why));
  EXPECT_EQ(why, out.string() + ": disco pieno");
  EXPECT_EQ(ReadBytes(out), "the old PDF");
  EXPECT_EQ(Names(directory_ / "disk"), std::vector<std::string>{"out.pdf"});
}

// A signal that ends the program removes the temporary being written, and the program still
// ends by that signal.
TEST_F(OutputFileTest, AnEndingSignalRemovesTheTemporary) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      OutputFile file;
      std::string why;
      if (!file.Open((directory_ / "out.pdf").string(), ExistingOutput::Replace, why)) _exit(10);
      file.Write("part of a PDF");
      raise(signal);
      _exit(11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(fs::is_empty(directory_));
  }
}

// Where the program answers a signal itself, its handler is called while a temporary is live,
// and the output is still written whole; the handler is its own again afterwards.
volatile sig_atomic_t answered = 0;
void Answer(int) { answered = 1; }

TEST_F(OutputFileTest, AProgramsOwnHandlerAnswersTheSignalAndTheOutputStands) {
  struct sigaction own = {}, saved = {};
  own.sa_handler = Answer;
  sigemptyset(&own.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &own, &saved), 0);
  OutputFile file;
  std::string why;
  ASSERT_TRUE(file.Open((directory_ / "out.pdf").string(), ExistingOutput::Replace, why)) << why;
  file.Write("first half, ");
  raise(SIGTERM);
  file.Write("second half");
  EXPECT_TRUE(file.Commit(why)) << why;
  struct sigaction after = {};
  sigaction(SIGTERM, &saved, &after);
  EXPECT_EQ(answered, 1);
  EXPECT_EQ(after.sa_handler, &Answer);
  EXPECT_EQ(ReadBytes(directory_ / "out.pdf"), "first half, second half");
}

}  // namespace

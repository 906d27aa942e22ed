#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "archive/report_channel.h"
#include "console/writers.h"
#include "support/report_file.h"
#include "system/write_all.h"

namespace morv {
namespace {

using test::ReadBytes;
using test::ReportFileTest;
using test::WriteBytes;

// A little report: two lines and a page break, as the reports end their pages.
const std::string kReport = "prima riga\r\nseconda\r\n\x0c\r\n";

void WriteReport(ReportChannel& channel) {
  WriteLine(channel, "prima riga");
  WriteLine(channel, "seconda");
  channel.FormFeed();
}

// A closed channel takes no more lines: writing to it is the error of a file not open.
constexpr const char* kNotOpen = "Nome o numero di file errato";

void AppendReport(const std::string& path) {
  ReportChannel channel;
  channel.OpenAppend(path);
  WriteReport(channel);
  channel.CloseChannel();
}

// Every byte value once, line ends and a 26 among them, so that nothing can be taken for
// text and changed.
std::string EveryByte() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  return bytes + "\r\nfine\r\n";
}

TEST_F(ReportFileTest, MissingFileIsCreatedWithTheReportAlone) {
  const std::string path = PathOf("archivio.txt");
  AppendReport(path);
  EXPECT_EQ(ReadBytes(path), kReport);
}

TEST_F(ReportFileTest, ExistingTextStaysByteForByteAndTheReportFollowsIt) {
  const std::string path = PathOf("archivio.txt");
  // The 26 of the old text lies more than 128 bytes before the end: it is text, not a mark.
  const std::string old = EveryByte() + std::string(200, 'x') + "\r\n";
  WriteBytes(path, old);
  AppendReport(path);
  AppendReport(path);
  EXPECT_EQ(ReadBytes(path), old + kReport + kReport);
}

TEST_F(ReportFileTest, FirstEndOfFileMarkAmongTheLast128BytesIsOverwritten) {
  struct Case {
    const char* what;
    std::string old;
    std::size_t reportStart;
  };
  const std::string body(300, 'a');
  const Case cases[] = {
      {"mark as the last byte", body + "\x1a", 300},
      {"mark with text after it", body + "\x1a" + "coda\r\n", 300},
      {"the first of two marks",
       body + "\x1a"
              "bb\x1a",
       300},
      {"mark 128 bytes before the end", body + "\x1a" + std::string(127, 'c'), 300},
      {"mark 129 bytes before the end", body + "\x1a" + std::string(128, 'c'), 429},
      {"a file of a mark alone", "\x1a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = PathOf("marca.txt");
    WriteBytes(path, c.old);
    AppendReport(path);
    EXPECT_EQ(ReadBytes(path), c.old.substr(0, c.reportStart) + kReport);
  }
}

TEST_F(ReportFileTest, ReportReachesTheFileOnlyAtTheClose) {
  const std::string path = PathOf("archivio.txt");
  WriteBytes(path, "prima\x1a");
  ReportChannel channel;
  channel.OpenAppend(path);
  WriteReport(channel);
  EXPECT_EQ(ReadBytes(path), "prima\x1a");
  channel.CloseChannel();
  EXPECT_EQ(FailureOf([&] { channel.PutChar('x'); }), kNotOpen);
  EXPECT_EQ(ReadBytes(path), "prima" + kReport);
}

TEST_F(ReportFileTest, ChannelDroppedWhileOpenLeavesTheFileAsItWas) {
  const std::string existing = PathOf("esistente.txt");
  WriteBytes(existing, "vecchio\x1a");
  const std::string missing = PathOf("nuovo.txt");
  {
    ReportChannel first, second;
    first.OpenAppend(existing);
    second.OpenAppend(missing);
    WriteReport(first);
    WriteReport(second);
  }
  EXPECT_EQ(ReadBytes(existing), "vecchio\x1a");
  EXPECT_FALSE(Exists(missing));
}

TEST_F(ReportFileTest, TypedNameIsUsedAsAUtf8Path) {
  // The user types code page 437: 138 is "è".
  AppendReport(PathOf("perizia\x8a.txt"));
  EXPECT_EQ(ReadBytes(PathOf("perizia\xc3\xa8.txt")), kReport);
}

TEST_F(ReportFileTest, RelativeNameIsTakenFromTheCurrentDirectory) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(directory_);
  // Without a colon a device word is an ordinary name, and no extension is added.
  AppendReport("lpt1");
  std::filesystem::current_path(before);
  EXPECT_EQ(ReadBytes(PathOf("lpt1")), kReport);
}

TEST_F(ReportFileTest, LinesAre255CharactersWideWithThePendingLineEnd) {
  const std::string path = PathOf("righe.txt");
  const std::string full(255, 'x');
  ReportChannel channel;
  channel.OpenAppend(path);
  for (char c : full) channel.PutChar(static_cast<std::uint8_t>(c));
  EXPECT_EQ(channel.Column(), 256);
  channel.EndLine();  // after the 255th character the line end moves down only once
  for (char c : full) channel.PutChar(static_cast<std::uint8_t>(c));
  channel.PutChar('y');  // the next character starts a new line first
  EXPECT_EQ(channel.Column(), 2);
  channel.EndLine();
  WriteText(channel, std::string(200, 'a'));
  WriteText(channel, std::string(56, 'b'));  // one more than the room left
  channel.EndLine();
  channel.CloseChannel();
  EXPECT_EQ(ReadBytes(path), full + "\r\n" + full + "\r\ny\r\n" + std::string(200, 'a') + "\r\n" +
                                 std::string(56, 'b') + "\r\n");
}

// Each condition of the file with its message; the file that was there stays as it was.
TEST_F(ReportFileTest, FailuresStopWithTheirMessageAndLeaveTheFileUnchanged) {
  const std::string plain = PathOf("testo.txt");
  WriteBytes(plain, "contenuto\x1a");
  std::filesystem::create_directory(PathOf("cartella"));
  struct Case {
    std::string name;
    const char* message;
  };
  const Case cases[] = {
      {"", "Nome o numero di file errato"},
      {PathOf(std::string(300, 'n')), "Nome del file errato"},
      {PathOf(std::string(5000, 'n')), "Nome del file errato"},
      {PathOf(std::string("a\0b", 3)), "Nome del file errato"},
      {"LPT1:", "Periferica non disponibile"},
      {"com2:archivio", "Periferica non disponibile"},
      {"Kybd:", "Periferica non disponibile"},
      {"pIpE:x", "Periferica non disponibile"},
      {PathOf("manca/archivio.txt"), "Percorso di ricerca non trovato"},
      {plain + "/archivio.txt", "Percorso di ricerca non trovato"},
      {PathOf("cartella"), "Errore di accesso al percorso di ricerca del file"},
      {PathOf("cartella/"), "Errore di accesso al percorso di ricerca del file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name \"" + c.name.substr(0, 80) + "\"");
    ReportChannel channel;
    EXPECT_EQ(FailureOf([&] { channel.OpenAppend(c.name); }), c.message);
    EXPECT_EQ(FailureOf([&] { channel.PutChar('x'); }), kNotOpen);
  }
  EXPECT_EQ(ReadBytes(plain), "contenuto\x1a");
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("cartella")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_),
                          std::filesystem::directory_iterator()),
            2);
}

// A link to nowhere as the name: the open must end, with the access error, and leave the
// link and its missing target as they were.
TEST_F(ReportFileTest, LinkToAMissingFileIsRefusedAndTheOpenEnds) {
  const std::string link = PathOf("collegamento.txt");
  const std::string target = PathOf("manca.txt");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ReportChannel channel;
  EXPECT_EQ(FailureOf([&] { channel.OpenAppend(link); }),
            "Errore di accesso al percorso di ricerca del file");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_FALSE(Exists(target));
}

TEST_F(ReportFileTest, ReadOnlyFileIsRefused) {
  chmod(directory_.c_str(), 0755);
  const std::string path = PathOf("sola-lettura.txt");
  WriteBytes(path, "fisso\r\n");
  chmod(path.c_str(), 0444);
  const std::string message = FailureInChild(BecomeOrdinaryUser, [&] {
    ReportChannel channel;
    channel.OpenAppend(path);
  });
  if (message == kNotPrepared) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_EQ(message, "Errore di accesso al percorso di ricerca del file");
  EXPECT_EQ(ReadBytes(path), "fisso\r\n");
}

TEST_F(ReportFileTest, ReadOnlyDirectoryRefusesANewFile) {
  chmod(directory_.c_str(), 0755);
  const std::string folder = PathOf("chiusa");
  std::filesystem::create_directory(folder);
  chmod(folder.c_str(), 0555);
  const std::string message = FailureInChild(BecomeOrdinaryUser, [&] {
    ReportChannel channel;
    channel.OpenAppend(folder + "/nuovo.txt");
  });
  chmod(folder.c_str(), 0755);
  if (message == kNotPrepared) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_EQ(message, "Errore di accesso al percorso di ricerca del file");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(ReportFileTest, FullDiskStopsAtTheClose) {
  if (!Exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ReportChannel channel;
  channel.OpenAppend("/dev/full");
  WriteReport(channel);
  EXPECT_EQ(FailureOf([&] { channel.CloseChannel(); }), "Disco pieno");
  EXPECT_EQ(FailureOf([&] { channel.PutChar('x'); }), kNotOpen);
}

// A file that cannot grow past a size fails in the middle of the write, after the mark and
// the text after it have already been overwritten: they must come back.
TEST_F(ReportFileTest, WriteFailingHalfWayPutsBackTheOverwrittenMark) {
  const std::string path = PathOf("limite.txt");
  const std::string old = std::string(1000, 'a') + "\x1a" + std::string(40, 'z');
  WriteBytes(path, old);
  auto limitFileSize = [] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1100, 1100};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
  };
  EXPECT_EQ(FailureInChild(limitFileSize,
                           [&] {
                             ReportChannel channel;
                             channel.OpenAppend(path);
                             for (int line = 0; line < 20; ++line) {
                               WriteLine(channel, std::string(30, 'r'));
                             }
                             channel.CloseChannel();
                           }),
            "Disco pieno");
  EXPECT_EQ(ReadBytes(path), old);
}

// Ways another process holds the file while it writes: an exclusive lock of its own, or a
// second run of MORV with the file open for its report, whose lock must shut this one out.
void HoldWithExclusiveLock(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR);
  flock(fd, LOCK_EX);
}
void HoldAsAnotherRun(const std::string& path) {
  // Never closed: the child ends without a word, and the file stays as it was.
  static ReportChannel channel;
  channel.OpenAppend(path);
}

// Another run holds the file while it writes its report: this one must not mix its lines in,
// and once it has waited its patience out it stops.
TEST_F(ReportFileTest, FileLockedByAnotherProcessIsRefused) {
  SetLockPatienceForTesting(std::chrono::milliseconds(100), std::chrono::milliseconds(200));
  struct Case {
    const char* holder;
    void (*hold)(const std::string& path);
  };
  for (const Case& c :
       {Case{"exclusive lock", HoldWithExclusiveLock}, Case{"another run", HoldAsAnotherRun}}) {
    SCOPED_TRACE(c.holder);
    const std::string path = PathOf("condiviso.txt");
    WriteBytes(path, "altrui\r\n");
    int locked[2], release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      c.hold(path);
      (void)!write(locked[1], "L", 1);
      char any;
      (void)!read(release[0], &any, 1);
      _exit(0);
    }
    char any;
    ASSERT_EQ(read(locked[0], &any, 1), 1);
    ReportChannel channel;
    EXPECT_EQ(FailureOf([&] { channel.OpenAppend(path); }), "Permesso negato");
    EXPECT_EQ(ReadBytes(path), "altrui\r\n");
    (void)!write(release[1], "R", 1);
    waitpid(child, nullptr, 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]}) close(fd);
    // Once the other run is done the file takes the report.
    AppendReport(path);
    EXPECT_EQ(ReadBytes(path), "altrui\r\n" + kReport);
  }
  SetLockPatienceForTesting(std::chrono::milliseconds(1000), std::chrono::milliseconds(30000));
}

// The write of a report as a kill in the middle of it leaves it: half of the bytes on the
// disk, then the process gone.
bool WriteHalfAndDie(int fd, std::string_view bytes, off_t offset) {
  WriteAllAt(fd, bytes.substr(0, bytes.size() / 2), offset);
  fsync(fd);
  raise(SIGKILL);
  return false;
}

// Appends the report in a child process that is killed half-way through the write, and
// tells whether it died that way.
bool AppendKilledHalfWay(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    SetArchiveWriteForTesting(WriteHalfAndDie);
    AppendReport(path);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A report cut short by a kill is undone at the next open: the archive then holds the old
// text and the whole reports only, as if the killed run had never written.
TEST_F(ReportFileTest, AppendKilledHalfWayIsUndoneAtTheNextOpen) {
  struct Case {
    const char* what;
    std::optional<std::string> old;
  };
  const Case cases[] = {
      {"no file before", std::nullopt},
      {"plain text", EveryByte()},
      {"a mark with text after it", std::string(300, 'a') + "\x1a" + "coda\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = PathOf("archivio.txt");
    const std::string whole = PathOf("intero.txt");
    std::filesystem::remove(path);
    std::filesystem::remove(whole);
    if (c.old) WriteBytes(path, *c.old), WriteBytes(whole, *c.old);
    ASSERT_TRUE(AppendKilledHalfWay(path));
    ASSERT_TRUE(Exists(path + "-journal"));
    AppendReport(path);
    AppendReport(whole);
    EXPECT_EQ(ReadBytes(path), ReadBytes(whole));
    EXPECT_FALSE(Exists(path + "-journal"));
  }
}

// A journal cut short was being made when the run ended, before the archive was touched:
// it goes, and the archive stays. A file of the journal's name that is no journal stays too,
// and stops the run before it writes.
TEST_F(ReportFileTest, JournalCutShortGoesAndAForeignFileStays) {
  struct Case {
    const char* what;
    std::string journal;
    bool stays;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"first line cut", "MORV jour", false},
      {"length cut", "MORV journal 3 13", false},
      {"values cut", "MORV journal 3 180\nstart 20\nsize 2", false},
      {"last line missing", "MORV journal 3 180\nstart 20\nsize 20\ncontext 00000000\n", false},
      {"someone else's file", "appunti\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = PathOf("archivio.txt");
    WriteBytes(path, "vecchio\r\n");
    WriteBytes(path + "-journal", c.journal);
    const std::string message = FailureOf([&] { AppendReport(path); });
    EXPECT_EQ(ReadBytes(path), "vecchio\r\n" + (c.stays ? "" : kReport));
    EXPECT_EQ(message.empty(), !c.stays) << message;
    EXPECT_EQ(Exists(path + "-journal"), c.stays);
    if (c.stays) {
      EXPECT_EQ(ReadBytes(path + "-journal"), c.journal);
    }
  }
}

// Where no journal can be made beside the archive, the report is written as ever.
TEST_F(ReportFileTest, ArchiveInADirectoryClosedToWritesTakesTheReportWithoutAJournal) {
  chmod(directory_.c_str(), 0755);
  const std::string folder = PathOf("chiusa");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/archivio.txt";
  WriteBytes(path, "vecchio\r\n");
  chmod(path.c_str(), 0666);
  chmod(folder.c_str(), 0555);
  const std::string message = FailureInChild(BecomeOrdinaryUser, [&] { AppendReport(path); });
  chmod(folder.c_str(), 0755);
  if (message == kNotPrepared) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_EQ(message, "");
  EXPECT_EQ(ReadBytes(path), "vecchio\r\n" + kReport);
  EXPECT_FALSE(Exists(path + "-journal"));
}

}  // namespace
}  // namespace morv

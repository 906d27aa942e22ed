#include "presenters/terminal_tty.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "system/write_all.h"

namespace morv::tty {

namespace {

// What the signal handlers may touch: plain values set before they are installed.
termios savedMode;
int ttyInput = -1;
int ttyOutput = -1;
int wakeupPipe[2] = {-1, -1};
volatile sig_atomic_t active = 0;
volatile sig_atomic_t interruptSignals = 0;
volatile sig_atomic_t resizeSignals = 0;
volatile sig_atomic_t endSignals = 0;

constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";

// Every signal whose default action ends the process, apart from the four the program
// answers itself: the crashes, and those another program or a limit sends. Each gives the
// terminal back and then takes its default action. The real-time signals end the process
// too and are added at run time, as their numbers are only known then.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS,  SIGILL,    SIGFPE,  SIGABRT,  SIGQUIT,
                                 SIGTRAP, SIGSYS,  SIGUSR1,   SIGUSR2, SIGALRM,  SIGXCPU,
                                 SIGIO,   SIGPROF, SIGVTALRM, SIGPWR,  SIGSTKFLT};

template <typename Action>
void ForEachFatalSignal(Action action) {
  for (int number : kFatalSignals) action(number);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) action(number);
}

// Only async-signal-safe calls: it runs from the crash handler too.
void RestoreTerminal() {
  if (!active) return;
  active = 0;
  ssize_t ignored = write(ttyOutput, kLeaveScreen, sizeof kLeaveScreen - 1);
  (void)ignored;
  tcsetattr(ttyInput, TCSAFLUSH, &savedMode);
}

void Install(int number, void (*handler)(int), int flags) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

void Wake() {
  int savedErrno = errno;
  char byte = 0;
  ssize_t ignored = write(wakeupPipe[1], &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

void OnSignal(int number) {
  switch (number) {
    case SIGINT:
      interruptSignals = 1;
      break;
    case SIGWINCH:
      resizeSignals = 1;
      break;
    default:
      // A second request to end while the program does not react ends it at once.
      if (endSignals) {
        RestoreTerminal();
        Install(number, SIG_DFL, 0);
        raise(number);
      }
      endSignals = 1;
      break;
  }
  Wake();
}

void OnFatalSignal(int number) {
  RestoreTerminal();
  // The handler was installed for one use only, so the signal now takes its default action.
  raise(number);
}

bool OpenWakeupPipe() {
  if (wakeupPipe[0] >= 0) return true;
  if (pipe(wakeupPipe) != 0) return false;
  for (int fd : wakeupPipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

}  // namespace

bool Enter(int inputFd, int outputFd, std::string& why) {
  if (tcgetattr(inputFd, &savedMode) != 0) {
    why = "il terminale non accetta la modalita' grezza";
    return false;
  }
  if (!OpenWakeupPipe()) {
    why = "impossibile preparare l'attesa dei tasti";
    return false;
  }
  ttyInput = inputFd, ttyOutput = outputFd;
  termios raw = savedMode;
  // No echo, no line editing and no signals from the keyboard: Ctrl+C arrives as a byte and
  // the program decides what it means. Output processing stays, so "\n" still works.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(inputFd, TCSAFLUSH, &raw) != 0) {
    why = "il terminale non accetta la modalita' grezza";
    return false;
  }
  active = 1;
  static bool atExitRegistered = false;
  if (!atExitRegistered) std::atexit(Leave), atExitRegistered = true;
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) Install(number, OnSignal, 0);
  ForEachFatalSignal([](int number) { Install(number, OnFatalSignal, SA_RESETHAND | SA_NODEFER); });
  WriteAll(outputFd, std::string_view(kEnterScreen, sizeof kEnterScreen - 1));
  return true;
}

void Leave() {
  if (!active) return;
  RestoreTerminal();
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) Install(number, SIG_DFL, 0);
  ForEachFatalSignal([](int number) { Install(number, SIG_DFL, 0); });
}

int WakeupFd() { return wakeupPipe[0]; }

void DrainWakeups() {
  char buffer[64];
  while (read(wakeupPipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool TakeInterruptSignal() {
  bool seen = interruptSignals;
  interruptSignals = 0;
  return seen;
}

bool TakeResizeSignal() {
  bool seen = resizeSignals;
  resizeSignals = 0;
  return seen;
}

bool EndRequested() { return endSignals; }

bool Size(int fd, int& columns, int& rows) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return false;
  columns = size.ws_col, rows = size.ws_row;
  return true;
}

}  // namespace morv::tty

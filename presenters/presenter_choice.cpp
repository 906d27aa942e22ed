#include "presenters/presenter_choice.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "presenters/batch_presenter.h"
#include "presenters/terminal_presenter.h"
#include "presenters/window_presenter.h"

namespace morv {

namespace {

// A standard stream that was closed is opened on the null device, so that no file the
// program opens later takes its number: the archive must never become the input or the
// output of the dialogue.
void OpenClosedStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

// A write to a closed pipe or past the file size limit fails with its error instead of
// ending the process, so the program's own way out runs: the archive put back, the message
// of the condition ("Disco pieno"), the terminal given back.
void IgnoreWriteSignals() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

// Input from a pipe, a socket or a file is a script of answers. The null device, which a
// desktop launcher gives, is not: nobody could type into it.
bool InputIsAScript() {
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) != 0) return false;
  return S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode) || S_ISSOCK(status.st_mode);
}

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// Without a forced mode: a script of answers goes to the batch mode, even on a desktop;
// otherwise the window where it opens, else the terminal, else the batch mode. Where a display
// is named but the window does not open there, standard error says why before the dialogue
// goes on elsewhere: a user who expected the window is not left guessing.
std::unique_ptr<Presenter> ChooseAutomatically(const PresenterOptions& options) {
  if (!InputIsAScript()) {
    std::string why;
    if (auto window = MakeWindowPresenter(why)) return window;
    if (DisplayNamed()) std::cerr << "morv: " << why << "\n";
    if (auto terminal = MakeTerminalPresenter(why)) return terminal;
  }
  return MakeBatchPresenter(std::cin, std::cout, options.screensDirectory);
}

}  // namespace

std::unique_ptr<Presenter> MakePresenter(const PresenterOptions& options, std::string& why) {
  OpenClosedStandardStreams();
  IgnoreWriteSignals();
  switch (options.mode) {
    case PresenterMode::Window:
      return MakeWindowPresenter(why);
    case PresenterMode::Terminal:
      if (auto terminal = MakeTerminalPresenter(why)) return terminal;
      why = "il terminale non e' disponibile: " + why;
      return nullptr;
    case PresenterMode::Batch:
      return MakeBatchPresenter(std::cin, std::cout, options.screensDirectory);
    case PresenterMode::Automatic:
      break;
  }
  return ChooseAutomatically(options);
}

}  // namespace morv

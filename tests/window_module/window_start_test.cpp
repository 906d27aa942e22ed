// The window's start where no display shows it: the program says why and ends with exit code
// 69, at once where the display is not there and within the start's deadline where it never
// answers, instead of waiting for keys from a window nobody sees. SDL chooses its own video
// driver here, as it does on a user's machine: nothing pins SDL_VIDEODRIVER unless the case
// names it.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "presenters/child_process.h"

namespace morv::test {
namespace {

namespace fs = std::filesystem;

// A socket that takes connections into its queue and never answers them, as a display server
// that has stopped.
class SilentServer {
 public:
  ~SilentServer() {
    if (fd_ >= 0) close(fd_);
  }

  // An X server on 127.0.0.1; returns its display number, or -1.
  int ListenAsX11() {
    for (int display = 50; display < 200; ++display) {
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + display));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          listen(fd_, 8) == 0)
        return display;
      close(fd_);
      fd_ = -1;
    }
    return -1;
  }

  // A Wayland compositor's socket at `path`.
  bool ListenAsWayland(const fs::path& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
           listen(fd_, 8) == 0;
  }

 private:
  int fd_ = -1;
};

// An X display number with no server: neither its socket nor its lock file is there.
int DeadX11Display() {
  for (int display = 99;; ++display) {
    const std::string number = std::to_string(display);
    if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock"))
      return display;
  }
}

enum class Display { Dead, SilentX11, SilentWayland, BadWayland };

struct StartCase {
  const char* what;
  Display display;
  std::vector<std::string> settings;  // further environment, such as a pinned driver
  std::vector<std::string> options;
  int expectedCode;
  std::string expectedMessage;  // a part of standard error; empty: not checked
};

const StartCase kStartCases[] = {
    {"a dead X display",
     Display::Dead,
     {},
     {"--window"},
     69,
     "morv: la finestra non si apre: nessuno schermo risponde (DISPLAY=:"},
    {"a Wayland display that is not there",
     Display::BadWayland,
     {},
     {"--window"},
     69,
     "morv: la finestra non si apre: nessuno schermo risponde (WAYLAND_DISPLAY=morv-none)"},
    {"an X server that never answers",
     Display::SilentX11,
     {},
     {"--window"},
     69,
     "morv: la finestra non si apre: lo schermo (DISPLAY=127.0.0.1:"},
    {"a Wayland compositor that never answers",
     Display::SilentWayland,
     {},
     {"--window"},
     69,
     "non ha risposto entro 5 secondi"},
    {"the offscreen driver asked for",
     Display::Dead,
     {"SDL_VIDEODRIVER=offscreen"},
     {"--window"},
     69,
     "il driver offscreen non mostra finestre"},
    {"the dummy driver asked for",
     Display::Dead,
     {"SDL_VIDEODRIVER=dummy"},
     {"--window"},
     69,
     "il driver dummy non mostra finestre"},
    // Started from a launcher with a dead display: no window, no terminal, so the batch
    // mode, whose input from the null device is over at once; standard error says why the
    // window did not come.
    {"no option, a dead display",
     Display::Dead,
     {},
     {},
     2,
     "morv: la finestra non si apre: nessuno schermo risponde (DISPLAY=:"},
};

TEST(WindowStart, NoVisibleDisplayEndsTheStartWithTheReason) {
  const fs::path directory = FreshDirectory("morv-window-start");
  for (const StartCase& test : kStartCases) {
    SilentServer server;
    std::vector<std::string> command = {"env",
                                        "-u",
                                        "SDL_VIDEODRIVER",
                                        "-u",
                                        "DISPLAY",
                                        "-u",
                                        "WAYLAND_DISPLAY",
                                        "SDL_AUDIODRIVER=dummy",
                                        "ASAN_OPTIONS=detect_leaks=0"};
    switch (test.display) {
      case Display::Dead:
        command.push_back("DISPLAY=:" + std::to_string(DeadX11Display()));
        break;
      case Display::SilentX11: {
        const int display = server.ListenAsX11();
        ASSERT_GE(display, 0) << "no free port for a silent X server";
        command.push_back("DISPLAY=127.0.0.1:" + std::to_string(display));
        break;
      }
      case Display::SilentWayland:
        ASSERT_TRUE(server.ListenAsWayland(directory / "morv-silent"));
        command.push_back("XDG_RUNTIME_DIR=" + directory.string());
        command.push_back("WAYLAND_DISPLAY=morv-silent");
        break;
      case Display::BadWayland:
        command.push_back("XDG_RUNTIME_DIR=" + directory.string());
        command.push_back("WAYLAND_DISPLAY=morv-none");
        break;
    }
    command.insert(command.end(), test.settings.begin(), test.settings.end());
    command.push_back(MORV_BINARY);
    command.insert(command.end(), test.options.begin(), test.options.end());
    const fs::path log = directory / "start.log";
    std::optional<int> code;
    {
      ChildProcess morv(command, {}, directory, log);
      // Far beyond the start's deadline: a program that waits for ever fails here.
      code = morv.WaitForExit(60);
    }
    const std::string errors = ReadBytes(log);
    EXPECT_EQ(code, test.expectedCode) << test.what << ":\n" << errors;
    EXPECT_NE(errors.find(test.expectedMessage), std::string::npos) << test.what << ":\n" << errors;
  }
  fs::remove_all(directory);
}

}  // namespace
}  // namespace morv::test

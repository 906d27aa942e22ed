#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace morv {

// How long the display may take to let the window open.
inline constexpr int kWindowStartSeconds = 5;

// Starts SDL's video on a display that shows the window: the one SDL_VIDEODRIVER names, or
// else X11 when DISPLAY is set and Wayland when WAYLAND_DISPLAY is. The drivers that draw
// where nobody sees (offscreen, dummy) are refused, so that the program never waits for keys
// from a window that is not there. Returns false with the reason in `why`.
bool StartVideo(std::string& why);

// Ends the program with exit code 69 and the reason on standard error when the window has not
// opened within kWindowStartSeconds. A display that accepts the connection and then never
// answers leaves SDL waiting in a system call that nothing else can interrupt; nothing has
// been written by then, so the program can end right there.
class WindowStartDeadline {
 public:
  WindowStartDeadline();
  ~WindowStartDeadline();
  WindowStartDeadline(const WindowStartDeadline&) = delete;
  WindowStartDeadline& operator=(const WindowStartDeadline&) = delete;

 private:
  void Watch();

  std::string message_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool done_ = false;
  std::thread watcher_;
};

}  // namespace morv

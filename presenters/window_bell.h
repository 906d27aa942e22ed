#pragma once

#include <SDL.h>

namespace morv {

// A short, quiet tone through SDL audio. The sound device is opened at the first bell, and
// a machine without one simply stays silent.
class WindowBell {
 public:
  WindowBell() = default;
  WindowBell(const WindowBell&) = delete;
  WindowBell& operator=(const WindowBell&) = delete;
  ~WindowBell();

  void Ring();

 private:
  bool Open();

  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  bool tried_ = false;
};

}  // namespace morv

#pragma once

#include <SDL.h>

namespace morv {

// A short, quiet tone through SDL audio. SDL's audio is started at a bell and stopped again
// once the tone has played, so no sound thread runs while the window waits. A machine without
// a sound device stays silent, and says nothing about it on standard error.
class WindowBell {
 public:
  WindowBell() = default;
  WindowBell(const WindowBell&) = delete;
  WindowBell& operator=(const WindowBell&) = delete;
  ~WindowBell();

  void Ring();
  // Whether SDL's audio is running for a tone.
  bool Running() const { return device_ != 0; }
  // Stops SDL's audio once the tone has played; the next bell starts it again.
  void StopWhenPlayed();

 private:
  bool Open();
  void Close();

  SDL_AudioDeviceID device_ = 0;
  int sampleRate_ = 0;
  bool silent_ = false;  // no sound device here: every bell stays silent
};

}  // namespace morv

#include "presenters/window/window_start.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "system/failure.h"

namespace morv {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The displays named by the environment, as the message of a failure names them.
std::string DisplaysNamed() {
  std::string names;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    std::string value = Variable(name);
    if (value.empty()) continue;
    if (!names.empty()) names += ", ";
    names += std::string(name) + "=" + value;
  }
  return names.empty() ? "nessuno" : names;
}

bool ShowsAWindow(const char* driver) {
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

// The drivers to try in turn. SDL_VIDEODRIVER, where the user set it, is SDL's own choice;
// otherwise only the displays the environment names are tried, in SDL's own order, so that
// SDL never falls back on a driver that shows nothing.
std::vector<std::string> DriversToTry() {
  if (!Variable("SDL_VIDEODRIVER").empty()) return {""};
  std::vector<std::string> drivers;
  if (!Variable("DISPLAY").empty()) drivers.push_back("x11");
  if (!Variable("WAYLAND_DISPLAY").empty()) drivers.push_back("wayland");
  return drivers;
}

}  // namespace

bool StartVideo(std::string& why) {
  std::string failures;
  for (const std::string& driver : DriversToTry()) {
    if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    // Only video: joysticks and sensors would make SDL poll for events instead of blocking.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      const char* current = SDL_GetCurrentVideoDriver();
      if (ShowsAWindow(current)) return true;
      failures += std::string(failures.empty() ? "" : "; ") + "il driver " +
                  (current ? current : "?") + " non mostra finestre";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      continue;
    }
    // SDL's reason names the driver.
    failures += std::string(failures.empty() ? "" : "; ") + SDL_GetError();
  }
  why = "la finestra non si apre: nessuno schermo risponde (" + DisplaysNamed() + ")";
  if (!failures.empty()) why += ": " + failures;
  return false;
}

WindowStartDeadline::WindowStartDeadline()
    : message_("morv: la finestra non si apre: lo schermo (" + DisplaysNamed() +
               ") non ha risposto entro " + std::to_string(kWindowStartSeconds) + " secondi\n"),
      watcher_([this] { Watch(); }) {}

WindowStartDeadline::~WindowStartDeadline() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  opened_.notify_one();
  watcher_.join();
}

void WindowStartDeadline::Watch() {
  std::unique_lock lock(mutex_);
  if (opened_.wait_for(lock, std::chrono::seconds(kWindowStartSeconds), [this] { return done_; }))
    return;
  // The main thread is stuck inside SDL, so this thread ends the program, with the calls that
  // are safe whatever that thread holds.
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, message_.data(), message_.size());
  _exit(kUnavailable);
}

}  // namespace morv

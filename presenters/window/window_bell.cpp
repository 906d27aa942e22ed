#include "presenters/window/window_bell.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace morv {

namespace {

constexpr double kToneHz = 880;
constexpr double kToneSeconds = 0.08;
constexpr float kVolume = 0.12f;
// The tone fades in and out over a few milliseconds so that it starts and stops without a
// click.
constexpr double kFadeSeconds = 0.005;

std::vector<float> Tone(int sampleRate) {
  const int count = static_cast<int>(sampleRate * kToneSeconds);
  const int fade = static_cast<int>(sampleRate * kFadeSeconds);
  std::vector<float> samples(count);
  for (int i = 0; i < count; ++i) {
    double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
    samples[i] = static_cast<float>(kVolume * envelope *
                                    std::sin(2 * std::numbers::pi * kToneHz * i / sampleRate));
  }
  return samples;
}

// The sound libraries under SDL write their complaints about a missing sound card straight
// to standard error; while audio starts, standard error goes to the null device.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace

WindowBell::~WindowBell() { Close(); }

bool WindowBell::Open() {
  if (device_ != 0) return true;
  if (silent_) return false;
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    silent_ = true;
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    silent_ = true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  sampleRate_ = obtained.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowBell::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void WindowBell::StopWhenPlayed() {
  if (device_ != 0 && SDL_GetQueuedAudioSize(device_) == 0) Close();
}

void WindowBell::Ring() {
  if (!Open()) return;
  // A bell while the last one still sounds adds nothing, so a burst stays one short tone.
  if (SDL_GetQueuedAudioSize(device_) > 0) return;
  std::vector<float> samples = Tone(sampleRate_);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
}

}  // namespace morv

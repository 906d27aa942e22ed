#include "presenters/window_bell.h"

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

}  // namespace

WindowBell::~WindowBell() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool WindowBell::Open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  sampleRate_ = obtained.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void WindowBell::Ring() {
  if (!Open()) return;
  // A bell while the last one still sounds adds nothing, so a burst stays one short tone.
  if (SDL_GetQueuedAudioSize(device_) > 0) return;
  std::vector<float> samples = Tone(sampleRate_);
  SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
}

}  // namespace morv

#include <SDL.h>

#include <ctime>
#include <deque>
#include <filesystem>
#include <iostream>
#include <vector>

#include "console/page.h"
#include "console/screen_picture.h"
#include "presenters/window/window_bell.h"
#include "presenters/window/window_geometry.h"
#include "presenters/window/window_keys.h"
#include "presenters/window/window_module.h"
#include "presenters/window/window_start.h"
#include "text/cp437.h"

namespace morv {

namespace {

// How often a wait looks whether the bell's tone has played, to stop the sound then.
constexpr int kBellCheckMs = 250;

std::string PictureFileName() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[40];
  std::strftime(name, sizeof name, "morv-%Y%m%d-%H%M%S", &local);
  std::string path = std::string(name) + ".png";
  // Two pictures within one second keep both.
  for (int copy = 2; std::filesystem::exists(path); ++copy)
    path = std::string(name) + "-" + std::to_string(copy) + ".png";
  return path;
}

class WindowPresenter final : public Presenter {
 public:
  ~WindowPresenter() override {
    bell_.reset();
    if (scaled_) SDL_DestroyTexture(scaled_);
    if (pageTexture_) SDL_DestroyTexture(pageTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Open(std::string& why);

  // The page shown is not kept, so the next key's page is uploaded again whatever its
  // generation.
  void Display(const Page& page) override {
    const Page* kept = page_;
    const bool cursor = cursorShown_;
    page_ = &page;
    cursorShown_ = false;
    uploaded_ = false;
    Upload(page);
    Render();
    uploaded_ = false;
    page_ = kept;
    cursorShown_ = cursor;
  }

  Key NextKey(const Page& page, Wait wait) override {
    page_ = &page;
    cursorShown_ = wait != Wait::AnyKey;
    Upload(page);
    Render();
    if (wait == Wait::AnyKey) DropTypedAhead();
    Key key = WaitForKey(wait);
    // While the program works the cursor is not drawn.
    cursorShown_ = false;
    return key;
  }

  Key WaitForKey(Wait wait) {
    for (;;) {
      if (closed_) return Key{KeyCode::Interrupt};
      if (breakPressed_) {
        breakPressed_ = false;
        return Key{KeyCode::Interrupt};
      }
      if (!keys_.empty()) {
        Key key = keys_.front();
        keys_.pop_front();
        return key;
      }
      SDL_Event event;
      if (!events_.empty()) {
        event = events_.front();
        events_.pop_front();
      } else if (!WaitForEvent(event)) {
        continue;
      }
      Handle(event, wait);
    }
  }

  // Waits for the next event. While a bell's tone plays, the wait looks up now and then to
  // stop the sound once it is over. Returns false when there was no event to take.
  bool WaitForEvent(SDL_Event& event) {
    if (bell_ && bell_->Running()) {
      if (SDL_WaitEventTimeout(&event, kBellCheckMs) != 0) return true;
      bell_->StopWhenPlayed();
      return false;
    }
    if (SDL_WaitEvent(&event) != 0) return true;
    closed_ = true;
    return false;
  }

  void Bell() override {
    if (!bell_) bell_ = std::make_unique<WindowBell>();
    bell_->Ring();
  }

  // The program asks between its steps; the events that came meanwhile are looked at for
  // the break key and the closed window, and everything else waits for the next entry, so
  // keys typed ahead are kept.
  bool InterruptRequested() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        closed_ = true;
      } else if (event.type == SDL_KEYDOWN && IsBreakKey(event.key.keysym)) {
        PressBreak();
      } else if (event.type == SDL_WINDOWEVENT) {
        Render();
      } else {
        events_.push_back(event);
      }
    }
    if (closed_ && !closeReported_) return closeReported_ = true;
    bool pressed = breakPressed_;
    breakPressed_ = false;
    return pressed;
  }

  void Finish(const Page& page) override {
    cursorShown_ = false;
    Upload(page);
    Render();
  }

 private:
  void Handle(const SDL_Event& event, Wait wait);
  void HandleKey(const SDL_Keysym& key, bool repeat, Wait wait);
  void HandleText(const char* utf8);
  std::vector<SDL_Event> EventsWaiting();
  // The last key of the program must be pressed after its last screen is up: the keys typed
  // before, and for a short pause after, are dropped. The break key and a closed window still
  // count.
  void DropTypedAhead() {
    std::erase_if(keys_, [](const Key& key) { return key.code != KeyCode::Interrupt; });
    std::erase_if(events_, [](const SDL_Event& e) {
      return e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT;
    });
    keysFrom_ = SDL_GetTicks() + kTypedAheadPauseMs;
  }
  void PressBreak() {
    breakPressed_ = true;
    // The break key empties the keyboard buffer.
    keys_.clear();
    events_.clear();
  }
  void ToggleFullScreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Render();
  }
  void SavePicture() {
    if (!page_) return;
    std::string path = PictureFileName();
    std::string why;
    if (!WritePng(*page_, path, why)) std::cerr << "morv: immagine non scritta: " << why << "\n";
  }
  void Upload(const Page& page);
  void Render();
  void DrawCursor(const PictureRect& picture);
  bool PrepareScaled(int width, int height);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* pageTexture_ = nullptr;  // the page in its own 640 x 350 pixels
  SDL_Texture* scaled_ = nullptr;       // the page repeated by whole numbers
  int scaledWidth_ = 0, scaledHeight_ = 0;
  bool scaledStale_ = true;
  bool uploaded_ = false;
  std::uint64_t uploadedGeneration_ = 0;
  std::array<Rgb, 16> uploadedPalette_{};
  const Page* page_ = nullptr;
  bool cursorShown_ = false;
  std::deque<SDL_Event> events_;
  Uint32 keysFrom_ = 0;  // at a wait for one key, key presses before this tick are dropped
  std::deque<Key> keys_;
  bool breakPressed_ = false;
  bool closed_ = false;
  bool closeReported_ = false;
  std::unique_ptr<WindowBell> bell_;
};

bool WindowPresenter::Open(std::string& why) {
  // A dialogue window gains nothing from bypassing the desktop's compositor, and some
  // desktops flicker when it does.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  WindowStartDeadline deadline;
  if (!StartVideo(why)) return false;
  SDL_Rect desktop{0, 0, 1280, 1024};
  SDL_GetDisplayUsableBounds(0, &desktop);
  PictureRect size = InitialWindowSize(desktop.w, desktop.h);
  window_ = SDL_CreateWindow("MORV", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer_) {
    pageTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kPageWidth, kPageHeight);
  }
  if (!pageTexture_) {
    why = std::string("la finestra non si apre: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(pageTexture_, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(window_, 320, 240);
  SDL_StartTextInput();
  return true;
}

void WindowPresenter::Handle(const SDL_Event& event, Wait wait) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      Render();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The textures lost their contents: send the page again.
      uploaded_ = false;
      scaledStale_ = true;
      if (page_) Upload(*page_);
      Render();
      break;
    case SDL_KEYDOWN:
      if (wait == Wait::AnyKey && event.key.timestamp < keysFrom_ && !IsBreakKey(event.key.keysym))
        break;
      HandleKey(event.key.keysym, event.key.repeat, wait);
      break;
    case SDL_TEXTINPUT:
      if (wait != Wait::AnyKey) HandleText(event.text.text);
      break;
    default:
      break;
  }
}

void WindowPresenter::HandleKey(const SDL_Keysym& key, bool repeat, Wait wait) {
  bool control = key.mod & KMOD_CTRL, alt = key.mod & KMOD_ALT;
  bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  if (IsBreakKey(key)) return PressBreak();
  if (key.sym == SDLK_F11 || (alt && enter)) {
    if (!repeat) ToggleFullScreen();
    return;
  }
  if (key.sym == SDLK_F12) {
    if (!repeat) SavePicture();
    return;
  }
  if (control && key.sym == SDLK_c) return keys_.push_back(Key{KeyCode::Interrupt});
  if (wait == Wait::AnyKey) {
    // One key press, whatever it is; the text it also types is not wanted.
    if (IsModifierOnly(key.sym)) return;
    keys_.push_back(Key{EditingKeyOf(key, false).value_or(KeyCode::Enter)});
    SDL_FlushEvent(SDL_TEXTINPUT);
    std::erase_if(events_, [](const SDL_Event& e) { return e.type == SDL_TEXTINPUT; });
    return;
  }
  if (auto code = EditingKeyOf(key, PressTypesText(EventsWaiting()))) keys_.push_back(Key{*code});
}

// The events after the one in hand: those kept back between the program's steps come first,
// then SDL's queue, which is only looked at, not emptied.
std::vector<SDL_Event> WindowPresenter::EventsWaiting() {
  std::vector<SDL_Event> waiting(events_.begin(), events_.end());
  SDL_Event queued[32];
  int count = SDL_PeepEvents(queued, 32, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (count > 0) waiting.insert(waiting.end(), queued, queued + count);
  return waiting;
}

void WindowPresenter::HandleText(const char* utf8) {
  for (unsigned char character : Cp437FromUtf8(utf8)) {
    // Control characters are keys, never text.
    if (character >= 0x20 && character != 0x7f) keys_.push_back(Key{KeyCode::Character, character});
  }
}

void WindowPresenter::Upload(const Page& page) {
  std::array<Rgb, 16> palette = page.Palette();
  if (uploaded_ && page.Generation() == uploadedGeneration_ && palette == uploadedPalette_) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(pageTexture_, nullptr, &pixels, &pitch) != 0) return;
  PageToArgb(page, static_cast<std::uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(pageTexture_);
  uploaded_ = true;
  uploadedGeneration_ = page.Generation();
  uploadedPalette_ = palette;
  scaledStale_ = true;
}

bool WindowPresenter::PrepareScaled(int width, int height) {
  if (!scaled_ || width != scaledWidth_ || height != scaledHeight_) {
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                width, height);
    if (!scaled_) return false;
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaledWidth_ = width, scaledHeight_ = height;
    scaledStale_ = true;
  }
  if (scaledStale_) {
    SDL_SetRenderTarget(renderer_, scaled_);
    SDL_RenderCopy(renderer_, pageTexture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    scaledStale_ = false;
  }
  return true;
}

// The cursor lies over the picture and never in the page, so a saved picture is the page
// alone.
void WindowPresenter::DrawCursor(const PictureRect& picture) {
  PictureRect mark = CursorMark(picture, page_->CursorRow(), page_->CursorColumn());
  Rgb colour = page_->Colour(CursorColourIndex(*page_));
  SDL_SetRenderDrawColor(renderer_, colour.red, colour.green, colour.blue, 255);
  SDL_Rect rect{mark.x, mark.y, mark.width, mark.height};
  SDL_RenderFillRect(renderer_, &rect);
}

void WindowPresenter::Render() {
  int outputWidth = 0, outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
  PictureRect picture = FitPicture(outputWidth, outputHeight);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
  if (PrepareScaled(kPageWidth * WholeScale(picture.width, kPageWidth),
                    kPageHeight * WholeScale(picture.height, kPageHeight))) {
    SDL_RenderCopy(renderer_, scaled_, nullptr, &target);
  } else {
    // Without target textures the page goes straight to the window, still unblurred.
    SDL_RenderCopy(renderer_, pageTexture_, nullptr, &target);
  }
  if (cursorShown_ && page_) DrawCursor(picture);
  SDL_RenderPresent(renderer_);
}

}  // namespace

// The program has found a display to open the window on before it loaded this module
// (window_loader.cpp).
MORV_MODULE_ENTRY Presenter* MorvOpenWindow(std::string& why) {
  auto presenter = std::make_unique<WindowPresenter>();
  if (!presenter->Open(why)) return nullptr;
  return presenter.release();
}

}  // namespace morv

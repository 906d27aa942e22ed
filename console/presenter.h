#pragma once

#include <string_view>

#include "console/keys.h"

namespace morv {

class Page;

// How the page reaches the user: the window, the terminal or the batch mode. A presenter
// sees the page as read-only data and gives back keys; it knows nothing of slopes.
class Presenter {
 public:
  virtual ~Presenter() = default;

  // Shows the page as it is now and blocks, without using the processor, until a key
  // arrives.
  virtual Key NextKey(const Page& page, Wait wait) = 0;
  // Shows the page now and returns at once: for a message while the program waits on
  // something other than a key. The page is not kept.
  virtual void Display(const Page& page) { (void)page; }
  // Sounds the bell once and returns at once.
  virtual void Bell() = 0;
  // Tells whether the break key has been pressed since the last call. The program asks
  // between two of its steps, never in the middle of one.
  virtual bool InterruptRequested() { return false; }
  // The dialogue has taken an answer: a completed entry, or an empty line for the key that
  // ended a wait, in code page 437; the same line the batch mode would read for it.
  virtual void Answered(std::string_view line) { (void)line; }
  // The program has ended: the last page, for presenters that keep or print it.
  virtual void Finish(const Page& page) { (void)page; }
};

}  // namespace morv

#pragma once

#include "console/presenter.h"

namespace morv {

// The page in a browser: each page handed over is drawn on the page's canvas by its script
// (web/page.js), and a key wait gives the browser back its event loop until a key comes.
// The dialogue's stack is put aside meanwhile, so the wait costs no processor time.
class WebPresenter final : public Presenter {
 public:
  Key NextKey(const Page& page, Wait wait) override;
  void Bell() override;
  bool InterruptRequested() override;
  void Finish(const Page& page) override;
  // After the program's end: shows that it has ended and waits for a key to start again.
  void WaitForNewRun(int exitCode);
};

}  // namespace morv

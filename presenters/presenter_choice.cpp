#include "presenters/presenter_choice.h"

#include <iostream>

#include "presenters/batch_presenter.h"

namespace morv {

std::unique_ptr<Presenter> MakePresenter(const PresenterOptions& options, std::string& why) {
  if (options.mode == PresenterMode::Window || options.mode == PresenterMode::Terminal) {
    why = "questa modalita' non e' disponibile";
    return nullptr;
  }
  return MakeBatchPresenter(std::cin, std::cout, options.screensDirectory);
}

}  // namespace morv

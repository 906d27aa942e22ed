// The program in a browser: the dialogue, run after run, on the page of web/index.html. The
// archives live in the folder the page's script keeps in the browser's storage, which is the
// working directory, so a bare file name typed at the first prompt lands there.

#include <emscripten.h>

#include "console/console.h"
#include "console/ending.h"
#include "dialogue/run.h"
#include "dialogue/startup.h"
#include "presenters/web/web_presenter.h"
#include "report/report_observer.h"

namespace {

// clang-format off
EM_JS(void, KeepArchives, (), { Module.morvPage.archivesChanged(); });
// clang-format on

// A report is whole in the archive and its journal gone: the page copies the folder into the
// browser's storage now, so a tab closed after this keeps the report.
class ArchiveKeeper final : public morv::ReportObserver {
 public:
  void CircularReportWritten(const morv::JobHeader&, const morv::CircularAnalysis&) override {
    KeepArchives();
  }
  void GeneralReportWritten(const morv::JobHeader&, const morv::SectionTable&) override {
    KeepArchives();
  }
};

}  // namespace

int main() {
  morv::WebPresenter presenter;
  ArchiveKeeper keeper;
  for (;;) {
    int exitCode = 0;
    {
      morv::Console console(presenter);
      morv::Run run(console);
      run.reportObserver = &keeper;
      exitCode = morv::RunToEnd(console, [&] { morv::RunMorv(run); });
    }
    presenter.WaitForNewRun(exitCode);
  }
}

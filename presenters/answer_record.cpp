#include "presenters/answer_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "system/failure.h"
#include "system/guarded_files.h"
#include "system/system_reason.h"
#include "system/write_all.h"
#include "text/cp437.h"

namespace morv {

namespace {

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

std::unique_ptr<AnswerRecord> AnswerRecord::Create(const std::string& path, std::string& why) {
  // Not cut yet: the file may turn out to be one that must not be cut. A pipe without a
  // reader is refused instead of waited on.
  const int opened = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  // The record is made before the closed standard streams are opened on the null device, so
  // it is moved above them: the dialogue's output must never go into it.
  const int fd = opened < 0 ? -1 : fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  if (opened >= 0) close(opened);
  if (fd < 0) {
    why = "file delle risposte " + path + " non creabile: " + SystemReason(error);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat record {
  }, input{};
  if (fstat(fd, &record) == 0 && fstat(STDIN_FILENO, &input) == 0 && SameFile(record, input)) {
    close(fd);
    why = "file delle risposte " + path +
          " non usabile: e' il file da cui si leggono le risposte; sceglierne un altro";
    return nullptr;
  }
  if (S_ISREG(record.st_mode))
    GuardFile(record.st_dev, record.st_ino, "il file delle risposte " + path, path);
  return std::unique_ptr<AnswerRecord>(new AnswerRecord(fd, path));
}

AnswerRecord::~AnswerRecord() {
  if (fd_ >= 0) close(fd_);
}

// One write per answer, its line end included, so the file never holds half an answer. A
// record that cannot be written any more (a full disk) does not stop the dialogue, which
// matters more than its copy; the reason is kept for the end of the run, and nothing more
// goes into the record, which would otherwise miss answers in its middle.
void AnswerRecord::Write(std::string_view line) {
  if (fd_ < 0) return;
  if (!started_) {
    started_ = true;
    struct stat record {
    }, archive{};
    if (fstat(fd_, &record) == 0 && stat(Utf8FromCp437(line).c_str(), &archive) == 0 &&
        SameFile(record, archive)) {
      // Nothing more goes into it, not even the key that ends the error stop.
      close(fd_);
      fd_ = -1;
      Fail("L'archivio e' il file delle risposte " + Cp437FromUtf8(path_) +
           "; scegliere un altro nome per l'archivio o per le risposte");
    }
    if (S_ISREG(record.st_mode) && ftruncate(fd_, 0) != 0) lostReason_ = SystemReason(errno);
  }
  if (lostReason_.empty() && !WriteAll(fd_, Utf8FromCp437(line) + "\n"))
    lostReason_ = SystemReason(errno);
}

namespace {

class RecordingPresenter final : public Presenter {
 public:
  RecordingPresenter(std::unique_ptr<Presenter> shown, std::unique_ptr<AnswerRecord> record)
      : shown_(std::move(shown)), record_(std::move(record)) {}

  Key NextKey(const Page& page, Wait wait) override { return shown_->NextKey(page, wait); }
  void Display(const Page& page) override { shown_->Display(page); }
  void Bell() override { shown_->Bell(); }
  bool InterruptRequested() override { return shown_->InterruptRequested(); }
  void Answered(std::string_view line) override {
    record_->Write(line);
    shown_->Answered(line);
  }
  void Finish(const Page& page) override { shown_->Finish(page); }

 private:
  std::unique_ptr<Presenter> shown_;
  std::unique_ptr<AnswerRecord> record_;
};

}  // namespace

std::unique_ptr<Presenter> MakeRecordingPresenter(std::unique_ptr<Presenter> shown,
                                                  std::unique_ptr<AnswerRecord> record) {
  return std::make_unique<RecordingPresenter>(std::move(shown), std::move(record));
}

}  // namespace morv

#include "presenters/answer_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/cp437.h"
#include "console/write_all.h"

namespace morv {

std::unique_ptr<AnswerRecord> AnswerRecord::Create(const std::string& path, std::string& why) {
  const int opened = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // The record is made before the closed standard streams are opened on the null device, so
  // it is moved above them: the dialogue's output must never go into it.
  const int fd = opened < 0 ? -1 : fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  if (opened >= 0) close(opened);
  if (fd < 0) {
    why = "file delle risposte " + path + " non creabile: " + std::strerror(error);
    return nullptr;
  }
  return std::unique_ptr<AnswerRecord>(new AnswerRecord(fd));
}

AnswerRecord::~AnswerRecord() { close(fd_); }

// One write per answer, its line end included, so the file never holds half an answer. A
// record that cannot be written any more (a full disk) does not stop the dialogue, which
// matters more than its copy.
void AnswerRecord::Write(std::string_view line) { WriteAll(fd_, Utf8FromCp437(line) + "\n"); }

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

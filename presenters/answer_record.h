#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "console/presenter.h"

namespace morv {

// The answers of a run written to a file as they are given, one line each in UTF-8, so that
// the batch mode reading the file gives the same dialogue and the same archive. The file
// starts afresh at every run, and each answer reaches it, whole, as soon as it is given.
// A record is never the file the answers are read from, nor the archive: it is opened
// without being cut, compared with standard input at once and with the archive named by
// the first answer before that answer cuts it, and guarded so that the archive is never
// opened on it later.
class AnswerRecord {
 public:
  // Returns nullptr, with the reason in Italian in `why`, when the file cannot be made or is
  // standard input.
  static std::unique_ptr<AnswerRecord> Create(const std::string& path, std::string& why);
  ~AnswerRecord();
  AnswerRecord(const AnswerRecord&) = delete;
  AnswerRecord& operator=(const AnswerRecord&) = delete;

  // The answer as the dialogue took it, in code page 437. The first one, the archive's name,
  // stops the run through the error stop when it names the record itself.
  void Write(std::string_view line);
  // Why an answer could not be written (a full disk), or "" when every one was: the
  // dialogue goes on without its copy, and the run says so when it ends.
  const std::string& LostReason() const { return lostReason_; }
  const std::string& Path() const { return path_; }

 private:
  AnswerRecord(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
  bool started_ = false;
  std::string lostReason_;
};

// The presenter `shown` with every answer also written to the record.
std::unique_ptr<Presenter> MakeRecordingPresenter(std::unique_ptr<Presenter> shown,
                                                  std::unique_ptr<AnswerRecord> record);

}  // namespace morv

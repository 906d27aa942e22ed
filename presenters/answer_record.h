#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/presenter.h"

namespace morv {

// The answers of a run written to a file as they are given, one line each in UTF-8, so that
// the batch mode reading the file gives the same dialogue and the same archive. The file
// starts afresh at every run, and each answer reaches it, whole, as soon as it is given.
class AnswerRecord {
 public:
  // Returns nullptr, with the reason in `why`, when the file cannot be made.
  static std::unique_ptr<AnswerRecord> Create(const std::string& path, std::string& why);
  ~AnswerRecord();
  AnswerRecord(const AnswerRecord&) = delete;
  AnswerRecord& operator=(const AnswerRecord&) = delete;

  // The answer as the dialogue took it, in code page 437.
  void Write(std::string_view line);

 private:
  explicit AnswerRecord(int fd) : fd_(fd) {}
  int fd_;
};

// The presenter `shown` with every answer also written to the record.
std::unique_ptr<Presenter> MakeRecordingPresenter(std::unique_ptr<Presenter> shown,
                                                  std::unique_ptr<AnswerRecord> record);

}  // namespace morv

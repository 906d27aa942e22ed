#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/text_sink.h"

namespace morv {

struct JobHeader;

// The archive file as an output channel, 255 columns wide, CR LF line ends. A report is
// gathered while it is written and reaches the file at CloseChannel, flushed to the disk; if
// the file cannot take it, the file is left exactly as it was and the program stops with the
// message of the condition. A channel destroyed without CloseChannel (the program stopped in
// the middle of a report) leaves the file unchanged.
class ReportChannel final : public TextSink {
 public:
  ReportChannel();
  ~ReportChannel() override;
  ReportChannel(const ReportChannel&) = delete;
  ReportChannel& operator=(const ReportChannel&) = delete;

  // The name as the user typed it, code page 437.
  void OpenAppend(std::string_view fileName);
  void CloseChannel();
  // The byte 12 followed by the line end.
  void FormFeed();

  int Column() const override { return column_; }
  int Width() const override { return 255; }
  void PutChar(std::uint8_t character) override;
  void EndLine() override;

 private:
  struct OpenFile;
  // The file from the open to the close; none outside a report.
  std::unique_ptr<OpenFile> file_;
  std::string pending_;
  int column_ = 1;
};

// The write of a report's bytes into the archive, at a place in the file. Tests of an
// append cut short put their own in; the program never changes it.
using ArchiveWrite = bool (*)(int fd, std::string_view bytes, off_t offset);
void SetArchiveWriteForTesting(ArchiveWrite write);

// The page frame shared by the two reports.
void WritePageHeading(ReportChannel& channel, const JobHeader& job);
void WritePageBreak(ReportChannel& channel);
void WritePageNumber(ReportChannel& channel, int page);

}  // namespace morv

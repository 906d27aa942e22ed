#include "report/page_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "archive/report_channel.h"
#include "console/writers.h"
#include "core/job_header.h"
#include "support/report_file.h"

namespace morv {
namespace {

using test::ReadBytes;
using test::ReportFileTest;

const std::string kHeadingTop = std::string(kCreditLine) +
                                "\r\n"
                                "PROGRAMMA:MORV/VERIFICA DI STABILITA' DEL PENDIO\r\n"
                                "\r\n";

// Writes through the page frame into a fresh file and returns what the file then holds.
class PageFrameTest : public ReportFileTest {
 protected:
  template <typename Writes>
  std::string Written(Writes writes) {
    const std::string path = PathOf("pagina" + std::to_string(++files_) + ".txt");
    ReportChannel channel;
    channel.OpenAppend(path);
    writes(channel);
    channel.CloseChannel();
    return ReadBytes(path);
  }
  int files_ = 0;
};

TEST_F(PageFrameTest, HeadingCopiesTheTypedTextsAsTheyAre) {
  JobHeader job;
  // Typed as code page 437: "è" is the single byte 138 in the file as well.
  job.archiveFileName = "C:\\LAVORI\\PERIZIA\x8a.TXT";
  job.jobDescription = "Muro, via Roma";
  EXPECT_EQ(Written([&](ReportChannel& channel) { WritePageHeading(channel, job); }),
            kHeadingTop +
                "FILE:C:\\LAVORI\\PERIZIA\x8a.TXT\r\n"
                "LAVORO:Muro, via Roma\r\n");
}

TEST_F(PageFrameTest, EmptyJobDescriptionLeavesTheLabelAlone) {
  JobHeader job;
  job.archiveFileName = "a";
  EXPECT_EQ(Written([&](ReportChannel& channel) { WritePageHeading(channel, job); }),
            kHeadingTop + "FILE:a\r\nLAVORO:\r\n");
}

TEST_F(PageFrameTest, LongNameStaysOnItsHeadingLineUpToColumn255) {
  JobHeader job;
  job.archiveFileName = std::string(250, 'f');  // with "FILE:" exactly 255 characters
  job.jobDescription = std::string(249, 'd');   // with "LAVORO:" one more than the room
  EXPECT_EQ(Written([&](ReportChannel& channel) { WritePageHeading(channel, job); }),
            kHeadingTop + "FILE:" + job.archiveFileName + "\r\nLAVORO:\r\n" + job.jobDescription +
                "\r\n");
}

TEST_F(PageFrameTest, PageNumberLineStartsInColumn70) {
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(Written([&](ReportChannel& channel) { WritePageNumber(channel, page); }),
              std::string(69, ' ') + "pag. " + std::to_string(page) + "\r\n");
  }
}

TEST_F(PageFrameTest, PageBreakIsAFormFeedLineBetweenPages) {
  JobHeader job;
  job.archiveFileName = "f";
  job.jobDescription = "d";
  const std::string heading = kHeadingTop + "FILE:f\r\nLAVORO:d\r\n";
  EXPECT_EQ(Written([&](ReportChannel& channel) {
              WritePageHeading(channel, job);
              WriteLine(channel, "");
              WritePageNumber(channel, 1);
              WriteLine(channel, "corpo");
              WritePageBreak(channel);
              WritePageHeading(channel, job);
            }),
            heading + "\r\n" + std::string(69, ' ') + "pag. 1\r\ncorpo\r\n\x0c\r\n" + heading);
}

}  // namespace
}  // namespace morv

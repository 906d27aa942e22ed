// The batch presenter in-process: lines typed as entries, the pictures of every wait, the
// last screen on the output, and the end of the input.

#include "presenters/batch_presenter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/ending.h"
#include "console/line_entry.h"
#include "console/screen_picture.h"
#include "console/writers.h"
#include "support/files.h"
#include "support/screen_text.h"
#include "support/temp_directory.h"

namespace morv {
namespace {

using test::ReadBytes;
using test::RowOf;

class BatchPresenterTest : public test::TempDirectoryTest {
 protected:
  // A tiny dialogue: a number, a text, the two written back, and the normal end.
  int RunTinyDialogue(const std::string& input) {
    std::istringstream in(input);
    const auto presenter = MakeBatchPresenter(in, output_, Screens().string());
    Console console(*presenter);
    console.InitScreen();
    return RunToEnd(console, [&] {
      const float number = ReadNumber(console, "numero? ");
      const std::string text = ReadText(console, "testo? ");
      WriteText(console, text);
      WriteNumberLine(console, number);
      EndProgram();
    });
  }

  std::filesystem::path Screens() const { return directory_ / "screens"; }
  std::string Screen(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.txt", number);
    return ReadBytes(Screens() / name);
  }
  int ScreenFiles() const {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Screens()))
      ++count;
    return count;
  }

  std::ostringstream output_;
};

TEST_F(BatchPresenterTest, TypesEachLineAsOneEntryAndPicturesEveryEntry) {
  // CR LF line ends, a refused number and a UTF-8 text, the last line without its end.
  const int code = RunTinyDialogue("1,5\r\n7\r\nCittà di prova");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(RowOf(Screen(1), 1), "numero?");
  EXPECT_EQ(RowOf(Screen(2), 4), "numero?");
  EXPECT_EQ(RowOf(Screen(2), 3), "Ricominciare da capo");
  EXPECT_EQ(RowOf(Screen(3), 5), "testo?");
  // The last screen, once more at the end, and printed on the output.
  const std::string last = Screen(4);
  EXPECT_EQ(RowOf(last, 5), "testo? Città di prova");
  EXPECT_EQ(RowOf(last, 6), "Città di prova 7");
  EXPECT_EQ(output_.str(), last);
  const bool pictures = std::filesystem::exists(Screens() / "0001.png");
  EXPECT_EQ(ScreenFiles(), pictures ? 8 : 4);
  if (pictures) {
    EXPECT_EQ(ReadBytes(Screens() / "0004.png").substr(1, 3), "PNG");
  }
}

TEST_F(BatchPresenterTest, EndOfInputWhileWaitingEndsAsTheInterrupt) {
  const int code = RunTinyDialogue("3\n");
  EXPECT_EQ(code, 2);
  EXPECT_EQ(RowOf(output_.str(), 2), "testo? *Interruzione*");
  EXPECT_EQ(RowOf(output_.str(), 3), "Premere un tasto per tornare al sistema");
  // The entry's wait and the key wait, then the end.
  EXPECT_EQ(Screen(3), output_.str());
}

TEST(BatchPresenter, AKeyWaitTakesAWholeLine) {
  std::istringstream in("any words\nx\n");
  std::ostringstream out;
  const auto presenter = MakeBatchPresenter(in, out, "");
  const Page page;
  EXPECT_EQ(presenter->NextKey(page, Wait::AnyKey).code, KeyCode::Enter);
  const Key next = presenter->NextKey(page, Wait::NewEntry);
  EXPECT_EQ(next.code, KeyCode::Character);
  EXPECT_EQ(next.character, 'x');
  EXPECT_EQ(presenter->NextKey(page, Wait::InEntry).code, KeyCode::Enter);
  EXPECT_EQ(presenter->NextKey(page, Wait::AnyKey).code, KeyCode::EndOfInput);
  EXPECT_EQ(presenter->NextKey(page, Wait::NewEntry).code, KeyCode::EndOfInput);
  presenter->Bell();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace morv

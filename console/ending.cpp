#include "console/ending.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/presenter.h"
#include "console/writers.h"

namespace morv {
namespace {

constexpr std::string_view kPressAKey = "Premere un tasto per tornare al sistema";
// The module name stands in eight characters on the error stop's line.
constexpr std::string_view kModule = "MORV    ";

// The source file's own name, without the folders of the machine that built it, so that the
// same step shows the same location in every build.
std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The failing step as "SSSS:OOOO": a 16-bit digest of the source file's name, then its line
// number, both in hexadecimal. The line can be read straight off the location, and the
// digest tells two files apart.
std::string LocationOf(const std::source_location& where) {
  std::uint32_t digest = 2166136261u;  // FNV-1a
  for (char character : BaseName(where.file_name())) {
    digest ^= static_cast<std::uint8_t>(character);
    digest *= 16777619u;
  }
  const unsigned segment = (digest >> 16) ^ (digest & 0xFFFF);
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", segment & 0xFFFF,
                static_cast<unsigned>(where.line()) & 0xFFFF);
  return text;
}

// The last lines of every end but the normal one. There is no pause before the key wait:
// a single-key wait asks the presenter to drop the keys typed before it, which is what the
// pause was for, and the batch mode has nobody to wait for. Whatever key arrives ends the
// program, the end of the input and the break key too.
Key WaitForTheLastKey(Console& console) {
  WriteText(console, kPressAKey);
  const Key key = console.NextKey(Wait::AnyKey);
  console.EndLine();
  return key;
}

void ShowUnknownError(Console& console) {
  ShowErrorStop(console,
                Failure{std::string(message::kUnknownError), std::source_location::current()});
}

}  // namespace

void ShowErrorStop(Console& console, const Failure& failure) {
  console.EndLine();
  // One text, so that the step stays on the message's row.
  WriteText(console, failure.message + " nel modulo " + std::string(kModule) + " all'indirizzo " +
                         LocationOf(failure.where));
  console.EndLine();
  console.EndLine();
  // The error stop comes again where the same answers are given again, so the key that
  // ends it is an answer; the interrupt's is not, since the break key is no answer.
  const Key key = WaitForTheLastKey(console);
  if (key.code != KeyCode::Interrupt && key.code != KeyCode::EndOfInput)
    console.presenter().Answered("");
}

// "*Interruzione*" stands where the cursor is, often right after what was being typed; the
// key prompt follows on the next row.
void ShowInterrupt(Console& console) {
  for (char character : std::string_view("*Interruzione*"))
    console.PutChar(static_cast<std::uint8_t>(character));
  console.EndLine();
  WaitForTheLastKey(console);
}

int RunToEnd(Console& console, const std::function<void()>& dialogue) {
  EndKind end = EndKind::Normal;
  try {
    dialogue();
  } catch (const ProgramEnd& programEnd) {
    end = programEnd.kind;
    if (end == EndKind::Interrupt) ShowInterrupt(console);
  } catch (const Failure& failure) {
    end = EndKind::ErrorStop;
    ShowErrorStop(console, failure);
  } catch (...) {
    // Anything the platform throws (memory exhausted, a library's error) still ends through
    // the error stop, with the message for a condition that has no text of its own.
    end = EndKind::ErrorStop;
    ShowUnknownError(console);
  }
  console.presenter().Finish(console.page());
  return ExitCodeOf(end);
}

}  // namespace morv

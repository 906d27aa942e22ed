#pragma once

// The one way the program writes an output file (a PDF, a drawing, a picture of a screen, the
// search's answers): whole or not at all. The bytes go to a temporary file made with mkstemp
// in the target's own folder, named ".NAME.morv-tmp-XXXXXX" so that one left by a kill that
// no program can catch says what it is; it is synced, renamed over the name, and the folder
// synced after. SIGINT, SIGTERM and SIGHUP remove a temporary that is still being written.
//
// What is already at the name decides the rest:
// - nothing, or a regular file: replaced as above (or, with ExistingOutput::Keep, left alone
//   and the name reported taken);
// - a symbolic link: followed, so that its target is replaced in its own folder and the link
//   stays, when the user named the file; a name the program chose inside an output folder
//   (NamedBy::Program) is never written through a link, which is refused, nor through a
//   device or a FIFO;
// - a character device or a FIFO: written through, as the user asked, and never replaced.
//   It is opened without waiting, so a FIFO that nobody reads is refused at once. A device
//   cannot be written whole or not at all: what it took stays taken;
// - anything else (a folder, a block device, a socket): refused;
// - a file the run reads (guarded_files.h), under any of its names: refused, so that no output
//   replaces the run's own input;
// - with a signature given, a regular file that holds something and does not begin with it
//   (a PDF never replaces a case file or an archive): refused.
//
// Every reason is Italian and names the file as the user gave it, never the temporary.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace morv {

enum class ExistingOutput {
  Replace,  // a regular file at the name is replaced
  Keep,     // nothing at the name is ever replaced: the name is reported taken
};

// Who chose the output's name: the user on the command line, or the program inside a folder
// the user named (a screen, a drawing, a file of --out).
enum class NamedBy { User, Program };

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // a temporary never committed is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Prepares the output `path`. False with the reason in `why`; NameTaken() then tells a
  // name refused because ExistingOutput::Keep found it in use.
  // `signature`, when given, is how a file of this output's kind begins.
  bool Open(const std::string& path, ExistingOutput existing, std::string& why,
            NamedBy namedBy = NamedBy::User, std::string_view signature = {});
  // Adds bytes. A failure is kept and told by Commit, so that a library's write callback
  // can simply report it.
  bool Write(std::string_view bytes);
  // The same, in the shape of the write callbacks of C libraries; `closure` is the
  // OutputFile.
  static bool WriteTo(void* closure, const void* data, std::size_t size);
  // Puts the whole file in place. False with the reason in `why`; nothing is then at the
  // name that was not there before (a device keeps what it took).
  bool Commit(std::string& why);
  bool NameTaken() const { return nameTaken_; }

 private:
  bool OpenThrough(const std::string& target, std::string& why);
  bool OpenTemporary(const std::string& target, mode_t mode, std::string& why);
  bool PutInPlace(std::string& why);
  bool Guarded(const struct stat& status, std::string& why) const;
  void Discard();
  bool Fail(int error, std::string& why);

  std::string shownPath_;      // as the user gave it
  std::string targetPath_;     // after following symbolic links
  std::string temporaryPath_;  // empty when writing through a device or a FIFO
  ExistingOutput existing_ = ExistingOutput::Replace;
  int descriptor_ = -1;
  int registrySlot_ = -1;
  int writeError_ = 0;
  bool nameTaken_ = false;
};

// The whole file at once, at a name the program chose. False with the reason in `why`.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& why);

// A new file, at a name the program chose, that never replaces anything at its name.
enum class NewFileResult { Written, NameTaken, Failed };
NewFileResult WriteNewFile(const std::string& path, std::string_view bytes, std::string& why);

}  // namespace morv

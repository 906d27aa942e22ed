#include "system/failure.h"

namespace morv {

void EndProgram() { throw ProgramEnd{EndKind::Normal}; }

void RaiseInterrupt() { throw ProgramEnd{EndKind::Interrupt}; }

int ExitCodeOf(EndKind kind) {
  switch (kind) {
    case EndKind::Normal:
      return 0;
    case EndKind::Interrupt:
      return 2;
    case EndKind::ErrorStop:
      return 3;
  }
  return 3;
}

}  // namespace morv

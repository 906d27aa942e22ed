#pragma once

#include <sys/types.h>

#include <string_view>

namespace morv {

// Writes every byte to the descriptor, going on after a partial write and after a signal.
// Returns false with errno set when the descriptor refuses; a write that takes nothing is
// a full disk (ENOSPC), so the caller never waits on it for ever.
bool WriteAll(int fd, std::string_view bytes);
// The same at a place in a file, leaving the file's offset alone.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset);

}  // namespace morv

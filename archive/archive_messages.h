#pragma once

// The messages of the error stop that the archive file can end a run with, shared by the
// channel that writes the archive and the journal that makes its appends whole.

#include <string_view>

namespace morv::message {

inline constexpr std::string_view kBadFileNumber = "Nome o numero di file errato";
inline constexpr std::string_view kBadFileName = "Nome del file errato";
inline constexpr std::string_view kPathNotFound = "Percorso di ricerca non trovato";
inline constexpr std::string_view kPathAccessError =
    "Errore di accesso al percorso di ricerca del file";
inline constexpr std::string_view kPermissionDenied = "Permesso negato";
inline constexpr std::string_view kDiskFull = "Disco pieno";

}  // namespace morv::message

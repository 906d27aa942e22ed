#include "system/system_reason.h"

#include <cerrno>

namespace morv {

std::string SystemReason(int error) {
  switch (error) {
    case ENOSPC:
      return "disco pieno";
    case EDQUOT:
      return "spazio concesso sul disco esaurito";
    case EFBIG:
      return "file troppo grande";
    case EACCES:
    case EPERM:
      return "permesso negato";
    case EROFS:
      return "disco di sola lettura";
    case ENOENT:
      return "cartella inesistente";
    case ENOTDIR:
      return "una parte del percorso non e' una cartella";
    case EISDIR:
      return "e' una cartella";
    case EEXIST:
      return "esiste gia'";
    case ELOOP:
      return "troppi collegamenti simbolici nel percorso";
    case ENAMETOOLONG:
      return "nome troppo lungo";
    case ENXIO:
      return "nessun programma legge dalla FIFO";
    case EAGAIN:
      return "il dispositivo non accetta altri dati ora";
    case EPIPE:
      return "chi leggeva ha chiuso";
    case EIO:
      return "errore di lettura o scrittura del disco";
    case EMFILE:
    case ENFILE:
      return "troppi file aperti";
    case ENOMEM:
      return "memoria esaurita";
    case ETXTBSY:
      return "file in uso";
    case EXDEV:
      return "il file e la sua copia provvisoria stanno su dischi diversi";
    case EINVAL:
      return "operazione non ammessa su questo file";
    default:
      return "errore di sistema " + std::to_string(error);
  }
}

}  // namespace morv

// The lock on POSIX systems: flock on a file beside the vocabulary file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/fehler.h"
#include "system/sperre.h"

namespace zv {

Dateisperre::Dateisperre(std::string_view pfad)
    : sperrdatei_(Sperrdatei(pfad)) {
  for (;;) {
    const int fd =
        ::open(sperrdatei_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder that can't be written (or doesn't exist): reading or
    // saving will fail there with the real reason.
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int grund = errno;
      ::close(fd);
      if (grund == EWOULDBLOCK) intern::Sperre_Belegt(pfad);
      return;  // a file system without locks: go on as before
    }
    // The previous holder may have removed the file between our open and
    // our lock: then the lock guards nothing, and we try again.
    struct stat offen, benannt;
    if (::fstat(fd, &offen) == 0 &&
        ::stat(sperrdatei_.c_str(), &benannt) == 0 &&
        offen.st_dev == benannt.st_dev && offen.st_ino == benannt.st_ino) {
      griff_ = fd;
      aufraeumen_ = std::make_unique<Beim_Abbruch_Loeschen>(sperrdatei_);
      return;
    }
    ::close(fd);
  }
}

Dateisperre::~Dateisperre() {
  if (griff_ < 0) return;
  aufraeumen_.reset();
  ::unlink(sperrdatei_.c_str());
  ::close(static_cast<int>(griff_));
}

}  // namespace zv

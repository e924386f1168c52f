// The lock on POSIX systems: flock on a file beside the vocabulary file.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "system/abbruch.h"
#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/fehler.h"
#include "system/sperre.h"

namespace zv {
namespace {

// Creating the lock file and registering it for removal happen under an
// Abbruch_Aufschieben, and so do removing it and ending the registration,
// so that an interruption never leaves a lock file behind, nor removes
// the lock file of another run.

// Takes the flock on the lock file `sperrdatei`: its descriptor, or -1
// where the file can't be made or locked (the run goes on without it).
// Throws the Fehler for `pfad` when another run holds it.
int Sperrdatei_Sperren(const std::filesystem::path& sperrdatei,
                       std::string_view pfad) {
  for (;;) {
    // Never through a link: one planted under the lock's name would make
    // the run create a file wherever it leads.
    const int fd = ::open(sperrdatei.c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && errno == ELOOP) {
      intern::Fremde_Verknuepfung(Pfadtext(sperrdatei));
    }
    // A folder that can't be written (or doesn't exist): reading or
    // saving will fail there with the real reason.
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int grund = errno;
      ::close(fd);
      if (grund == EWOULDBLOCK) intern::Sperre_Belegt(pfad);
      return -1;  // a file system without locks: go on as before
    }
    // The previous holder may have removed the file between our open and
    // our lock: then the lock guards nothing, and we try again.
    struct stat offen, benannt;
    if (::fstat(fd, &offen) == 0 && ::stat(sperrdatei.c_str(), &benannt) == 0 &&
        offen.st_dev == benannt.st_dev && offen.st_ino == benannt.st_ino) {
      return fd;
    }
    ::close(fd);
  }
}

// The turn of this user's runs: a flock on a file that stays. Polled, so
// that the wait has its bound.
class Reihe : public Sperre {
 public:
  explicit Reihe(int griff) : griff_(griff) {}
  ~Reihe() override { ::close(griff_); }
  Reihe(const Reihe&) = delete;
  Reihe& operator=(const Reihe&) = delete;

 private:
  int griff_;
};

}  // namespace

namespace intern {

std::unique_ptr<Sperre> System_Dateisystem_Basis::Reihe_Abwarten(
    std::string_view pfad, std::chrono::milliseconds frist) {
  const std::string name(pfad);
  const int fd =
      ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  const auto ende = std::chrono::steady_clock::now() + frist;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<Reihe>(fd);
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= ende) {
      ::close(fd);
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace intern

Dateisperre::Dateisperre(std::string_view pfad)
    : sperrdatei_(Sperrdatei(pfad)) {
  {
    const Abbruch_Aufschieben aufgeschoben;
    griff_ = Sperrdatei_Sperren(sperrdatei_, pfad);
    if (griff_ >= 0) {
      aufraeumen_ = std::make_unique<Beim_Abbruch_Loeschen>(sperrdatei_);
    }
  }
  // Every name of the file, hard links too, shares the file's own lock. A
  // file that can't be opened fails where it is read, with the real reason.
  const std::string datei(pfad);
  datei_griff_ = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (datei_griff_ >= 0 && ::flock(datei_griff_, LOCK_EX | LOCK_NB) != 0) {
    const bool belegt = errno == EWOULDBLOCK;
    ::close(datei_griff_);
    datei_griff_ = -1;
    if (belegt) {
      Freigeben();
      intern::Sperre_Belegt(pfad);
    }
  }
}

Dateisperre::~Dateisperre() { Freigeben(); }

void Dateisperre::Freigeben() {
  if (datei_griff_ >= 0) ::close(datei_griff_);
  datei_griff_ = -1;
  if (griff_ < 0) return;
  const Abbruch_Aufschieben aufgeschoben;
  ::unlink(sperrdatei_.c_str());
  aufraeumen_.reset();
  ::close(static_cast<int>(griff_));
  griff_ = -1;
}

}  // namespace zv

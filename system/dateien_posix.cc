// File reading and atomic replacement on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "system/abbruch.h"
#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/fehler.h"

namespace zv {
namespace {

std::error_code Letzter_Fehler() {
  return std::error_code(errno, std::generic_category());
}

// Closes a descriptor when it goes out of scope.
class Deskriptor {
 public:
  explicit Deskriptor(int fd) : fd_(fd) {}
  ~Deskriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Deskriptor(const Deskriptor&) = delete;
  Deskriptor& operator=(const Deskriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether closing succeeded.
  bool Schliessen() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool Alles_Schreiben(int fd, std::string_view inhalt) {
  while (!inhalt.empty()) {
    const ssize_t n = ::write(fd, inhalt.data(), inhalt.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Success with nothing written would repeat for ever: a failure.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    inhalt.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

using intern::Lesefehler;
using intern::Schreibfehler;

std::filesystem::path Pfad(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

bool Ist_Datei(std::string_view pfad) {
  struct stat info;
  return ::stat(std::string(pfad).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Dateimerkmale Dateimerkmale_Ermitteln(std::string_view pfad) {
  struct stat info;
  if (::stat(std::string(pfad).c_str(), &info) != 0) return {};
  return {static_cast<unsigned long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec) * 1000000000 +
              info.st_mtim.tv_nsec};
}

bool Ist_Ordner(std::string_view pfad) {
  struct stat info;
  return ::stat(std::string(pfad).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Schreibbar_Pruefen(std::string_view) {
  // No program holds a file against replacing it here.
}

namespace intern {

bool Ordner_Erzeugen(std::string_view pfad, std::error_code& ec) {
  if (::mkdir(std::string(pfad).c_str(), 0777) == 0) return true;
  if (errno != EEXIST) ec = Letzter_Fehler();
  return false;
}

}  // namespace intern

void Datei_Stueckweise_Lesen(
    std::string_view pfad, std::size_t stueckgroesse,
    const std::function<void(std::string_view, bool)>& verarbeite) {
  const std::string name(pfad);
  Deskriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Lesefehler(pfad, Letzter_Fehler());
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) Lesefehler(pfad, Letzter_Fehler());
  if (S_ISDIR(info.st_mode)) {
    Lesefehler(pfad, std::make_error_code(std::errc::is_a_directory));
  }
  std::unique_ptr<char[]> puffer(new char[stueckgroesse]);
  for (;;) {
    const ssize_t n = ::read(fd.get(), puffer.get(), stueckgroesse);
    if (n < 0) {
      if (errno == EINTR) continue;
      Lesefehler(pfad, Letzter_Fehler());
    }
    verarbeite(std::string_view(puffer.get(), static_cast<std::size_t>(n)),
               n == 0);
    if (n == 0) return;
  }
}

namespace intern {

bool Schreiben_Und_Einsetzen(
    std::string_view pfad,
    const std::function<void(const Schreibfunktion&)>& erzeuge,
    Sicherung sicherung, std::string_view vorbild, Einsetzen art,
    const Einsetzbedingung& bedingung) {
  const std::filesystem::path ziel = Ersetzungsziel(pfad);
  const std::filesystem::path temporaer = Temporaerer_Pfad(ziel, ::getpid());

  // Registered before it exists, so that no interruption falls between;
  // the name is this process's own.
  const Beim_Abbruch_Loeschen aufraeumen(temporaer);
  Deskriptor fd(
      ::open(temporaer.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) Schreibfehler(pfad, Letzter_Fehler());

  // Any failure throws; the temporary file goes, the target stays. A
  // failing write stops the producer at once.
  const auto pruefe = [&](bool gelungen) {
    if (!gelungen) Schreibfehler(pfad, Letzter_Fehler());
  };
  try {
    // The replaced file's (or the model's) permission bits and owner; the
    // owner only where this process may give it (root, say, running on a
    // learner's file).
    const std::string muster =
        vorbild.empty() ? ziel.native() : std::string(vorbild);
    struct stat bisher;
    if (::stat(muster.c_str(), &bisher) == 0 && S_ISREG(bisher.st_mode)) {
      if (::fchown(fd.get(), bisher.st_uid, bisher.st_gid) != 0) {
        (void)!::fchown(fd.get(), static_cast<uid_t>(-1), bisher.st_gid);
      }
      pruefe(::fchmod(fd.get(), bisher.st_mode & 07777) == 0);
    }
    erzeuge([&](std::string_view stueck) {
      pruefe(Alles_Schreiben(fd.get(), stueck));
    });
    if (sicherung == Sicherung::kSofort) pruefe(::fsync(fd.get()) == 0);
    pruefe(fd.Schliessen());
    if (bedingung) bedingung();
    if (art == Einsetzen::kErsetzen) {
      pruefe(::rename(temporaer.c_str(), ziel.c_str()) == 0);
      return true;
    }
    // Put in place only where nothing is yet, in one step.
    int ergebnis = -1;
#ifdef RENAME_NOREPLACE
    ergebnis = ::renameat2(AT_FDCWD, temporaer.c_str(), AT_FDCWD, ziel.c_str(),
                           RENAME_NOREPLACE);
    if (ergebnis != 0 && errno != EINVAL && errno != ENOSYS) {
      if (errno != EEXIST) Schreibfehler(pfad, Letzter_Fehler());
    } else if (ergebnis != 0)
#endif
    {
      // File systems without that call: a hard link fails just as well
      // where the name is taken.
      ergebnis = ::link(temporaer.c_str(), ziel.c_str());
      if (ergebnis != 0 && errno != EEXIST) {
        Schreibfehler(pfad, Letzter_Fehler());
      }
      ::unlink(temporaer.c_str());
    }
    if (ergebnis == 0) return true;
    ::unlink(temporaer.c_str());
    if (Ist_Ordner(pfad)) {
      Schreibfehler(pfad, std::make_error_code(std::errc::is_a_directory));
    }
    return false;
  } catch (...) {
    ::unlink(temporaer.c_str());
    throw;
  }
}

}  // namespace intern

bool Ist_Schreibgeschuetzt(std::string_view pfad) {
  struct stat info;
  return ::stat(std::string(pfad).c_str(), &info) == 0 &&
         S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
}

void Auf_Platte_Bringen(std::string_view pfad) {
  Deskriptor fd(::open(std::string(pfad).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0 || ::syncfs(fd.get()) != 0) ::sync();
}

}  // namespace zv

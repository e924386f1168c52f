// File reading and atomic replacement on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/dateisystem.h"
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

namespace {

// A new file, written through its descriptor.
class Posix_Neue_Datei : public Neue_Datei {
 public:
  explicit Posix_Neue_Datei(int fd) : fd_(fd) {}
  std::error_code Schreiben(std::string_view stueck) override {
    return Alles_Schreiben(fd_.get(), stueck) ? std::error_code()
                                              : Letzter_Fehler();
  }
  std::error_code Abschliessen(Sicherung sicherung) override {
    if (sicherung == Sicherung::kSofort && ::fsync(fd_.get()) != 0) {
      return Letzter_Fehler();
    }
    return fd_.Schliessen() ? std::error_code() : Letzter_Fehler();
  }

 private:
  Deskriptor fd_;
};

Einsetzversuch Versuch_Aus(bool gelungen) {
  Einsetzversuch versuch;
  if (!gelungen) versuch.fehler = Letzter_Fehler();
  return versuch;
}

class Posix_Dateisystem : public intern::System_Dateisystem_Basis {
 public:
  std::unique_ptr<Neue_Datei> Anlegen(const std::filesystem::path& pfad,
                                      const std::filesystem::path& vorbild,
                                      std::error_code& fehler) override {
    // Created with the model's permission bits (the umask may narrow
    // them, never widen them): a private file's copy is never readable
    // by others, not even for a moment.
    struct stat bisher;
    const bool gelesen = ::stat(vorbild.c_str(), &bisher) == 0;
    const bool mit_vorbild = gelesen && S_ISREG(bisher.st_mode);
    const mode_t rechte = mit_vorbild ? (bisher.st_mode & 0777)
                          : gelesen && S_ISDIR(bisher.st_mode)
                              ? (bisher.st_mode & 0666)
                              : 0666;
    const int fd =
        ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, rechte);
    if (fd < 0) {
      fehler = Letzter_Fehler();
      return nullptr;
    }
    auto datei = std::make_unique<Posix_Neue_Datei>(fd);
    // Then exactly the model's bits and owner; the owner only where this
    // process may give it (root, say, running on a learner's file).
    if (mit_vorbild) {
      if (::fchown(fd, bisher.st_uid, bisher.st_gid) != 0) {
        (void)!::fchown(fd, static_cast<uid_t>(-1), bisher.st_gid);
      }
      if (::fchmod(fd, bisher.st_mode & 07777) != 0) {
        fehler = Letzter_Fehler();
        datei.reset();
        ::unlink(pfad.c_str());
        return nullptr;
      }
    }
    return datei;
  }

  Einsetzversuch Ersetzen(const std::filesystem::path& ziel,
                          const std::filesystem::path& neu) override {
    return Verschieben(neu, ziel, true);
  }

  Einsetzversuch Ersetzen_Und_Sichern(const std::filesystem::path& ziel,
                                      const std::filesystem::path& neu,
                                      const std::filesystem::path&) override {
#ifdef RENAME_EXCHANGE
    // The new file takes the name and the old one the new file's name, in
    // one step: whatever stood there an instant before stays.
    if (::renameat2(AT_FDCWD, neu.c_str(), AT_FDCWD, ziel.c_str(),
                    RENAME_EXCHANGE) == 0) {
      Einsetzversuch versuch;
      versuch.alt = neu;
      return versuch;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
      return Versuch_Aus(false);
    }
#endif
    // File systems without an exchange (some network and FUSE file
    // systems): a plain rename, which keeps nothing of the old file.
    return Ersetzen(ziel, neu);
  }

  Einsetzversuch Verschieben(const std::filesystem::path& neu,
                             const std::filesystem::path& ziel,
                             bool ueberschreiben) override {
    if (ueberschreiben) {
      return Versuch_Aus(::rename(neu.c_str(), ziel.c_str()) == 0);
    }
    // Put in place only where nothing is yet, in one step.
    Einsetzversuch versuch;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, neu.c_str(), AT_FDCWD, ziel.c_str(),
                    RENAME_NOREPLACE) == 0) {
      return versuch;
    }
    if (errno != EINVAL && errno != ENOSYS) {
      versuch.besetzt = errno == EEXIST;
      if (!versuch.besetzt) versuch.fehler = Letzter_Fehler();
      return versuch;
    }
#endif
    // File systems without that call: a hard link fails just as well
    // where the name is taken.
    if (::link(neu.c_str(), ziel.c_str()) != 0) {
      versuch.besetzt = errno == EEXIST;
      if (!versuch.besetzt) versuch.fehler = Letzter_Fehler();
      return versuch;
    }
    ::unlink(neu.c_str());
    return versuch;
  }

  void Loeschen(const std::filesystem::path& pfad) override {
    ::unlink(pfad.c_str());
  }

  bool Vorhanden(const std::filesystem::path& pfad) override {
    struct stat info;
    return ::lstat(pfad.c_str(), &info) == 0;
  }

  bool Ist_Ordner(const std::filesystem::path& pfad) override {
    return zv::Ist_Ordner(pfad.native());
  }

  bool Gehalten(const std::filesystem::path&) override {
    // No program holds a file against replacing it here.
    return false;
  }
};

}  // namespace

Dateisystem& System_Dateisystem() {
  static Posix_Dateisystem system;
  return system;
}

namespace intern {
unsigned long Prozessnummer() { return static_cast<unsigned long>(::getpid()); }
}  // namespace intern

std::string Absoluter_Pfad(std::string_view pfad) {
  std::error_code ec;
  const std::filesystem::path absolut =
      std::filesystem::absolute(Pfad(pfad), ec);
  return ec ? std::string(pfad) : Pfadtext(absolut);
}

std::string Privaten_Ordner_Anlegen(std::string_view pfad) {
  const std::string name(pfad);
  const std::filesystem::path ordner = Pfad(pfad);
  // The folders missing above it are made for this user alone too, as the
  // XDG base directory rules ask; those that stand are left as they are.
  std::vector<std::filesystem::path> fehlend;
  for (std::filesystem::path p = ordner.parent_path();
       !p.empty() && !Ist_Ordner(Pfadtext(p)); p = p.parent_path()) {
    fehlend.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto p = fehlend.rbegin(); p != fehlend.rend(); ++p) {
    if (::mkdir(p->c_str(), 0700) != 0 && errno != EEXIST) {
      intern::Ordnerfehler(Pfadtext(*p), Letzter_Fehler());
    }
  }
  if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) {
    intern::Ordnerfehler(pfad, Letzter_Fehler());
  }
  struct stat info;
  if (::lstat(name.c_str(), &info) != 0) {
    intern::Ordnerfehler(pfad, Letzter_Fehler());
  }
  if (S_ISLNK(info.st_mode)) {
    // The learner's own link to a folder of their own is fine.
    if (info.st_uid != ::geteuid() || ::stat(name.c_str(), &info) != 0) {
      return "„" + name + "“ ist eine Verknüpfung eines anderen Benutzers";
    }
  }
  if (!S_ISDIR(info.st_mode)) return "„" + name + "“ ist kein Ordner";
  if (info.st_uid != ::geteuid()) {
    return "der Ordner „" + name + "“ gehört einem anderen Benutzer";
  }
  if ((info.st_mode & 0022) != 0) {
    return "andere Benutzer dürfen in den Ordner „" + name + "“ schreiben";
  }
  // An own folder of an earlier version (0755): for this user alone now.
  if ((info.st_mode & 0777) != 0700) ::chmod(name.c_str(), 0700);
  return {};
}

std::optional<std::string> Gewoehnliche_Datei_Lesen(
    std::string_view pfad, unsigned long long hoechstens) {
  const std::string name(pfad);
  // Not through a link, and without waiting on a pipe.
  Deskriptor fd(
      ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) {
      throw Fehler("„" + name +
                   "“ ist keine gewöhnliche Datei, sondern "
                   "eine Verknüpfung");
    }
    intern::Lesefehler(pfad, Letzter_Fehler());
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) intern::Lesefehler(pfad, Letzter_Fehler());
  if (!S_ISREG(info.st_mode)) {
    throw Fehler("„" + name + "“ ist keine gewöhnliche Datei");
  }
  if (static_cast<unsigned long long>(info.st_size) > hoechstens) {
    throw Fehler("„" + name + "“ ist größer als erwartet");
  }
  std::string inhalt(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t gelesen = 0;
  while (gelesen < inhalt.size()) {
    const ssize_t n =
        ::read(fd.get(), inhalt.data() + gelesen, inhalt.size() - gelesen);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) intern::Lesefehler(pfad, Letzter_Fehler());
    if (n == 0) break;
    gelesen += static_cast<std::size_t>(n);
  }
  inhalt.resize(gelesen);
  return inhalt;
}

void Verknuepfung_Pruefen(std::string_view pfad) {
  const std::string name(pfad);
  struct stat link;
  if (::lstat(name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return;
  const std::string ordner = Aufteilen(pfad).ordner;
  struct stat info;
  if (::stat(ordner.empty() ? "." : ordner.c_str(), &info) != 0) return;
  // The kernel's rule for such folders (fs.protected_symlinks), which a
  // replacement that resolves the link itself would pass by.
  const bool geteilt = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
  if (!geteilt || link.st_uid == ::geteuid() || link.st_uid == info.st_uid) {
    return;
  }
  intern::Fremde_Verknuepfung(pfad);
}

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

// File reading and atomic replacement on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <system_error>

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
    inhalt.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

using intern::Lesefehler;
using intern::Schreibfehler;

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

void Datei_Ersetzen_Stueckweise(
    std::string_view pfad,
    const std::function<void(const Schreibfunktion&)>& erzeuge,
    Sicherung sicherung) {
  const std::filesystem::path ziel = intern::Ersetzungsziel(pfad);
  const std::filesystem::path temporaer =
      intern::Temporaerer_Pfad(ziel, ::getpid());

  Deskriptor fd(
      ::open(temporaer.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) Schreibfehler(pfad, Letzter_Fehler());

  // Any failure throws; the temporary file goes, the target stays. A
  // failing write stops the producer at once.
  const auto pruefe = [&](bool gelungen) {
    if (!gelungen) Schreibfehler(pfad, Letzter_Fehler());
  };
  try {
    struct stat bisher;
    if (::stat(ziel.c_str(), &bisher) == 0 && S_ISREG(bisher.st_mode)) {
      pruefe(::fchmod(fd.get(), bisher.st_mode & 07777) == 0);
    }
    erzeuge([&](std::string_view stueck) {
      pruefe(Alles_Schreiben(fd.get(), stueck));
    });
    if (sicherung == Sicherung::kSofort) pruefe(::fsync(fd.get()) == 0);
    pruefe(fd.Schliessen());
    pruefe(::rename(temporaer.c_str(), ziel.c_str()) == 0);
  } catch (...) {
    ::unlink(temporaer.c_str());
    throw;
  }
}

void Auf_Platte_Bringen(std::string_view pfad) {
  Deskriptor fd(::open(std::string(pfad).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0 || ::syncfs(fd.get()) != 0) ::sync();
}

}  // namespace zv

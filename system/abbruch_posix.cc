// Interruptions on POSIX systems: SIGINT, SIGTERM and SIGHUP.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "system/abbruch.h"

namespace zv {
namespace {

// Read by the signal handler, so only plain memory: each place holds a
// NUL-terminated path and is in use while its flag is set.
constexpr int kPlaetze = 4;
constexpr std::size_t kPfadlaenge = 4096;
char pfade[kPlaetze][kPfadlaenge];
char solange[kPlaetze][kPfadlaenge];  // empty: always
volatile sig_atomic_t belegt[kPlaetze];
// The error stream as it was at the start: the voice engines point the
// standard one at /dev/null while they speak, and the message must not go
// there.
int fehlerausgabe = 2;

// The interruptions handled; blocked while a file is put in place.
sigset_t Abbruchsignale() {
  sigset_t signale;
  sigemptyset(&signale);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signale, signal);
  return signale;
}
int aufschub_tiefe = 0;
sigset_t vor_dem_aufschub;

extern "C" void Abbruch_Behandeln(int) {
  intern::Abbruch_Aufraeumen();
  static const char kZeile[] = "\n";
  (void)!::write(fehlerausgabe, kZeile, 1);
  (void)!::write(fehlerausgabe, kAbbruchMeldung, std::strlen(kAbbruchMeldung));
  (void)!::write(fehlerausgabe, kZeile, 1);
  ::_exit(kAbbruchStatus);
}

}  // namespace

namespace intern {
bool Abbruch_Aufgeschoben() { return aufschub_tiefe > 0; }

void Abbruch_Aufraeumen() {
  for (int i = 0; i < kPlaetze; ++i) {
    if (!belegt[i]) continue;
    if (solange[i][0] != '\0' && ::access(solange[i], F_OK) != 0) continue;
    ::unlink(pfade[i]);
  }
}
}  // namespace intern

void Abbruch_Abfangen() {
  const int kopie = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (kopie >= 0) fehlerausgabe = kopie;
  struct sigaction aktion {};
  aktion.sa_handler = &Abbruch_Behandeln;
  sigfillset(&aktion.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    ::sigaction(signal, &aktion, nullptr);
  }
  // Standard output read by a program that ends early ("| head"): the
  // writes fail instead, and the run finishes its work.
  ::signal(SIGPIPE, SIG_IGN);
}

Abbruch_Aufschieben::Abbruch_Aufschieben() {
  if (aufschub_tiefe++ > 0) return;
  const sigset_t signale = Abbruchsignale();
  ::pthread_sigmask(SIG_BLOCK, &signale, &vor_dem_aufschub);
}

Abbruch_Aufschieben::~Abbruch_Aufschieben() {
  // A signal that came meanwhile is handled here.
  if (--aufschub_tiefe == 0) {
    ::pthread_sigmask(SIG_SETMASK, &vor_dem_aufschub, nullptr);
  }
}

Beim_Abbruch_Loeschen::Beim_Abbruch_Loeschen(
    const std::filesystem::path& pfad,
    const std::filesystem::path& solange_da) {
  const std::string& text = pfad.native();
  const std::string& bedingung = solange_da.native();
  if (text.size() >= kPfadlaenge || bedingung.size() >= kPfadlaenge) return;
  for (int i = 0; i < kPlaetze; ++i) {
    if (belegt[i]) continue;
    std::memcpy(pfade[i], text.c_str(), text.size() + 1);
    std::memcpy(solange[i], bedingung.c_str(), bedingung.size() + 1);
    belegt[i] = 1;
    platz_ = i;
    return;
  }
}

Beim_Abbruch_Loeschen::~Beim_Abbruch_Loeschen() {
  if (platz_ >= 0) belegt[platz_] = 0;
}

}  // namespace zv

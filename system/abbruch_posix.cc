// Interruptions on POSIX systems: SIGINT, SIGTERM and SIGHUP.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "system/abbruch.h"
#include "system/statuszeile.h"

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

// The message, in two places: one is written while the handler may read
// the other. -1: kAbbruchMeldung.
constexpr std::size_t kMeldungslaenge = 2048;
char meldungen[2][kMeldungslaenge];
volatile sig_atomic_t aktuelle_meldung = -1;
// The characters the status line takes now.
volatile sig_atomic_t statuszeile = 0;
// The terminal's line width as the status line last told it; 0: none.
std::size_t zeilenbreite = 0;

void Schreiben(const char* text, std::size_t laenge) {
  while (laenge > 0) {
    const ssize_t n = ::write(fehlerausgabe, text, laenge);
    if (n <= 0) return;
    text += n;
    laenge -= static_cast<std::size_t>(n);
  }
}

extern "C" void Abbruch_Behandeln(int) {
  intern::Abbruch_Aufraeumen();
  // The status line (and the "^C" the terminal wrote over it) cleared;
  // without one, the message starts on a line of its own.
  const int zeichen = statuszeile;
  if (zeichen > 0) {
    static char leer[512];
    std::memset(leer, ' ', sizeof leer);
    Schreiben("\r", 1);
    Schreiben(leer, std::min<std::size_t>(static_cast<std::size_t>(zeichen),
                                          sizeof leer));
    Schreiben("\r", 1);
  } else {
    Schreiben("\n", 1);
  }
  const int welche = aktuelle_meldung;
  const char* meldung = welche < 0 ? kAbbruchMeldung : meldungen[welche];
  Schreiben(meldung, std::strlen(meldung));
  Schreiben("\n", 1);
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

void Abbruchmeldung_Setzen(std::string_view text) {
  const std::string meldung =
      zeilenbreite > 0 ? Umbrochen(text, zeilenbreite) : std::string(text);
  const int frei = aktuelle_meldung == 0 ? 1 : 0;
  const std::size_t n = std::min(meldung.size(), kMeldungslaenge - 1);
  std::memcpy(meldungen[frei], meldung.data(), n);
  meldungen[frei][n] = '\0';
  aktuelle_meldung = frei;
}

void Abbruch_Statuszeile(std::size_t zeichen, std::size_t breite) {
  statuszeile = static_cast<sig_atomic_t>(std::min<std::size_t>(zeichen, 512));
  zeilenbreite = breite;
}

void Abbruch_Mit_Pause(std::string_view) {}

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

// Interruptions on POSIX systems: SIGINT, SIGTERM and SIGHUP.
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

extern "C" void Abbruch_Behandeln(int) {
  intern::Abbruch_Aufraeumen();
  static const char kZeile[] = "\n";
  (void)!::write(2, kZeile, 1);
  (void)!::write(2, kAbbruchMeldung, std::strlen(kAbbruchMeldung));
  (void)!::write(2, kZeile, 1);
  ::_exit(kAbbruchStatus);
}

}  // namespace

namespace intern {
void Abbruch_Aufraeumen() {
  for (int i = 0; i < kPlaetze; ++i) {
    if (!belegt[i]) continue;
    if (solange[i][0] != '\0' && ::access(solange[i], F_OK) != 0) continue;
    ::unlink(pfade[i]);
  }
}
}  // namespace intern

void Abbruch_Abfangen() {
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

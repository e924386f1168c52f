// The console on POSIX systems.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "system/konsole.h"

namespace zv {

Fehlerausgabe_Stumm::Fehlerausgabe_Stumm() {
  std::cerr.flush();
  gesichert_ = ::dup(2);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (gesichert_ >= 0 && null >= 0) ::dup2(null, 2);
  if (null >= 0) ::close(null);
}

Fehlerausgabe_Stumm::~Fehlerausgabe_Stumm() {
  if (gesichert_ >= 0) {
    ::dup2(gesichert_, 2);
    ::close(gesichert_);
  }
}

bool Fehlerausgabe_Ist_Terminal() { return ::isatty(2) == 1; }

std::size_t Fehlerausgabe_Breite() {
  struct winsize groesse {};
  if (::ioctl(2, TIOCGWINSZ, &groesse) != 0) return 0;
  return groesse.ws_col;
}

Konsolenlage Konsole_Erfragen() { return {}; }

void Fenstertitel_Setzen(std::string_view) {}

void Auf_Eingabetaste_Warten() {
  std::string zeile;
  std::getline(std::cin, zeile);
}

void Konsole_Einrichten() {
  // Lines are flushed where the tool decides; no sync with C stdio needed.
  std::ios::sync_with_stdio(false);
}

}  // namespace zv

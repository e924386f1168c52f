// The program entry of Zelvarin-Vertonung.
#include <iostream>
#include <string>
#include <vector>

#include "cli/dienstwahl.h"
#include "cli/programm.h"
#include "system/abbruch.h"
#include "system/dateisystem.h"
#include "system/konsole.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  const std::vector<std::string> argumente = zv::Argumente_Als_Utf8(argc, argv);
#else
int main(int argc, char** argv) {
  const std::vector<std::string> argumente(argv, argv + argc);
#endif
  zv::Konsole_Einrichten();
  zv::Abbruch_Abfangen();
  zv::Startumgebung start;
  start.ein = &std::cin;
  start.fehler_ist_terminal = zv::Fehlerausgabe_Ist_Terminal();
  start.breite = &zv::Fehlerausgabe_Breite;
  start.lage = zv::Konsole_Erfragen();
  start.titel = &zv::Fenstertitel_Setzen;
  if (zv::Pause_Am_Ende(start.lage)) zv::Abbruch_Mit_Pause(zv::kPausenzeile);
  const int status =
      zv::Programm(argumente, std::cout, std::cerr, &zv::Sprachdienst_Waehlen,
                   zv::System_Dateisystem(), start);
  // A window opened for this run alone closes with it: keep it readable.
  if (zv::Pause_Am_Ende(start.lage)) {
    std::cout << zv::kPausenzeile << '\n' << std::flush;
    zv::Auf_Eingabetaste_Warten();
  }
  return status;
}

// The program entry of Zelvarin-Vertonung.
#include <iostream>
#include <string>
#include <vector>

#include "cli/programm.h"
#include "system/abbruch.h"
#include "system/konsole.h"
#include "voicing/dienste/dienstwahl.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  const std::vector<std::string> argumente = zv::Argumente_Als_Utf8(argc, argv);
#else
int main(int argc, char** argv) {
  const std::vector<std::string> argumente(argv, argv + argc);
#endif
  zv::Konsole_Einrichten();
  zv::Abbruch_Abfangen();
  const int status =
      zv::Programm(argumente, std::cout, std::cerr, &zv::Sprachdienst_Waehlen,
                   zv::Fehlerausgabe_Ist_Terminal(), &zv::Fehlerausgabe_Breite);
  // A window opened for this run alone closes with it: keep it readable.
  if (zv::Pause_Am_Ende(zv::Konsole_Erfragen())) {
    std::cout << zv::kPausenzeile << '\n' << std::flush;
    zv::Auf_Eingabetaste_Warten();
  }
  return status;
}

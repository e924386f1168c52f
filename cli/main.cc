// The program entry of Zelvarin-Vertonung.
#include <iostream>
#include <string>
#include <vector>

#include "cli/programm.h"
#include "system/abbruch.h"
#include "system/konsole.h"
#include "voicing/dienstwahl.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  const std::vector<std::string> argumente = zv::Argumente_Als_Utf8(argc, argv);
#else
int main(int argc, char** argv) {
  const std::vector<std::string> argumente(argv, argv + argc);
#endif
  zv::Konsole_Einrichten();
  zv::Abbruch_Abfangen();
  return zv::Programm(argumente, std::cout, std::cerr,
                      &zv::Sprachdienst_Waehlen,
                      zv::Fehlerausgabe_Ist_Terminal());
}

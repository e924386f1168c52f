// Packs the offline voice's data folder for the Windows program, which
// carries the package inside (see stimmdaten.h).
//   zv_stimmdaten_packen ORDNER PAKET
#include <iostream>

#include "commit/einsetzen.h"
#include "offline/stimmdaten.h"
#include "system/dateien.h"
#include "system/fehler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Aufruf: zv_stimmdaten_packen ORDNER PAKET\n";
    return 2;
  }
  try {
    zv::Datei_Ersetzen(zv::System_Dateisystem(), argv[2],
                       zv::Datenpaket_Packen(argv[1]));
  } catch (const zv::Fehler& f) {
    std::cerr << "Fehler: " << f.what() << '\n';
    return 1;
  }
  return 0;
}

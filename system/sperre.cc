#include "system/sperre.h"

#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/fehler.h"

namespace zv {

std::filesystem::path Sperrdatei(std::string_view pfad) {
  const std::filesystem::path datei = Pfad(pfad);
  std::filesystem::path name = ".";
  name += datei.filename();
  name += ".zv-sperre";
  return datei.parent_path() / name;
}

namespace intern {

void Sperre_Belegt(std::string_view pfad) {
  throw Fehler("Die Datei „" + std::string(pfad) +
               "“ wird gerade von einem anderen Lauf von Zelvarin-Vertonung "
               "bearbeitet. Bitte warten, bis er fertig ist, und dann noch "
               "einmal versuchen.");
}

}  // namespace intern
}  // namespace zv

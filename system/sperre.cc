#include "system/sperre.h"

#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/fehler.h"

namespace zv {

std::filesystem::path Sperrdatei(std::string_view pfad) {
  // Beside the file itself, whatever link leads to it: every name that
  // reaches one file shares its lock.
  const std::filesystem::path datei = intern::Ersetzungsziel(pfad);
  std::filesystem::path name = ".";
  constexpr std::string_view kEndung = ".zv-sperre";
  if (1 + datei.filename().native().size() + kEndung.size() <=
      intern::kLaengsterName) {
    name += datei.filename();
  } else {
    // A name near the limit: its checksum stands for it.
    Dateistand stand;
    const std::u8string u8 = datei.filename().u8string();
    stand.Hinzufuegen(
        std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size()));
    name += stand.Kennung();
  }
  name += std::string(kEndung);
  return datei.parent_path() / name;
}

namespace intern {

std::unique_ptr<Sperre> System_Dateisystem_Basis::Sperren(
    std::string_view pfad) {
  return std::make_unique<Dateisperre>(pfad);
}

// The working folder as a learner recognises it; "." where it can't be
// told.
namespace {
std::string Arbeitsordner() {
  std::error_code ec;
  const std::filesystem::path hier = std::filesystem::current_path(ec);
  return ec ? std::string(".") : Pfadtext(hier);
}
}  // namespace

void Fremde_Verknuepfung(std::string_view pfad) {
  const Ordner_Und_Name teile = Aufteilen(pfad);
  throw Fehler("„" + std::string(pfad) +
               "“ ist eine Verknüpfung, die ein anderer Benutzer in den "
               "Ordner „" +
               (teile.ordner.empty() ? Arbeitsordner() : teile.ordner) +
               "“ gelegt hat, in den alle schreiben dürfen. Damit keine "
               "fremde Hand bestimmt, welche Datei überschrieben wird, folgt "
               "das Programm ihr nicht.\nBitte die Verknüpfung löschen lassen "
               "oder die Vokabeldatei in einen eigenen Ordner legen.");
}

void Sperre_Belegt(std::string_view pfad) {
  throw Fehler("Die Datei „" + std::string(pfad) +
               "“ wird gerade in einem anderen Fenster von Zelvarin-Vertonung "
               "bearbeitet.\nBitte warten, bis es fertig ist, und dann noch "
               "einmal versuchen.");
}

}  // namespace intern
}  // namespace zv

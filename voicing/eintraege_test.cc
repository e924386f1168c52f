#include "voicing/eintraege.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "system/dateien.h"
#include "system/fehler.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Only another content counts as a change: a file that was merely touched
// (a sync client, a backup) doesn't end the run; one saved with the same
// size does, and so does one that is gone.
TEST(Aenderungswache, MeldetNurEinenAnderenInhalt) {
  test::Arbeitsordner ordner;
  const std::string datei = ordner / "T.vok2";
  // Some platforms keep these times in whole seconds only.
  const auto spaeter = [&](int sekunden) {
    fs::last_write_time(ordner.Pfad() / "T.vok2",
                        fs::last_write_time(ordner.Pfad() / "T.vok2") +
                            std::chrono::seconds(sekunden));
  };
  test::Schreiben(ordner.Pfad() / "T.vok2", "<v>alt</v>");
  Aenderungswache wache(datei, Dateistand_Ermitteln(datei), ".");
  wache.Pruefen();
  spaeter(2);  // touched
  wache.Pruefen();

  test::Schreiben(ordner.Pfad() / "T.vok2", "<v>neu</v>");  // same size
  spaeter(4);
  try {
    wache.Pruefen();
    FAIL() << "keine Änderung gemeldet";
  } catch (const Fehler& f) {
    EXPECT_EQ(std::string(f.what()),
              "Die Datei „" + datei +
                  "“ wurde während des Laufs von einem anderen Programm "
                  "geändert. Damit nichts davon verloren geht, wurde nichts "
                  "gespeichert.");
  }

  fs::remove(ordner.Pfad() / "T.vok2");
  EXPECT_THROW(wache.Pruefen(), Fehler);
}

}  // namespace
}  // namespace zv

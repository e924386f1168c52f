/*
 * Exercises packing, unpacking, checking and repair on real folders below a scratch folder. Each
 * test packs the same small tree anew, so the package is the reference that unpacked data is held
 * against. The repair test calls Stimmdaten_Sicherstellen repeatedly on one target, and each call
 * relies on the notes that the call before left in the ".stand" file.
 */
#include "offline/stimmdaten.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "system/dateien.h"
#include "system/fehler.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The fixture builds a fresh source tree for each test: one long file, two short ones, one of them
// nested, and an empty one.
class Stimmdaten : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(ordner_.Pfad() / "daten/lang/gmw");
    // 5000 equal bytes shrink to almost nothing, which the size check on the package relies on.
    test::Schreiben(ordner_.Pfad() / "daten/phontab", std::string(5000, 'p'));
    test::Schreiben(ordner_.Pfad() / "daten/de_dict", "Wörterbuch");
    test::Schreiben(ordner_.Pfad() / "daten/lang/gmw/de", "name German");
    // An empty file still has a record with a path length above zero, so it can't be mistaken for
    // the zero length that ends the records.
    test::Schreiben(ordner_.Pfad() / "daten/leer", "");
  }
  test::Arbeitsordner ordner_;
};

TEST_F(Stimmdaten, EntpacktGibtDieDateienZurueck) {
  const std::string paket = Datenpaket_Packen(ordner_ / "daten");
  EXPECT_LT(paket.size(), 1000u);  // compressed
  const std::string ziel = ordner_ / "1.3-abc/espeak-ng-data";
  Datenpaket_Entpacken(System_Dateisystem(), paket, ziel);
  EXPECT_EQ(Dateien_Unter(ziel), Dateien_Unter(ordner_ / "daten"));
  EXPECT_EQ(test::Lesen(fs::path(ziel) / "lang/gmw/de"), "name German");
  EXPECT_EQ(test::Lesen(fs::path(ziel) / "phontab"), std::string(5000, 'p'));
  // No folder with the ".entpacken-" ending may remain beside the target after the rename.
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad() / "1.3-abc"), "espeak-ng-data");

  // A folder that another run finished meanwhile is kept as it is.
  test::Schreiben(fs::path(ziel) / "phontab", "vom anderen Lauf");
  // The package is unpacked in full again, but the rename finds the target taken, and the
  // temporary folder is dropped.
  Datenpaket_Entpacken(System_Dateisystem(), paket, ziel);
  EXPECT_EQ(test::Lesen(fs::path(ziel) / "phontab"), "vom anderen Lauf");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad() / "1.3-abc"), "espeak-ng-data");
}

TEST_F(Stimmdaten, BeschaedigtesPaketHinterlaesstNichts) {
  const std::string paket = Datenpaket_Packen(ordner_ / "daten");
  // The third package keeps 40 bytes: the 32-byte header, the 4-byte index length and 4 bytes of
  // the index. The filler has no newline, so reading the index line fails.
  for (const std::string& kaputt :
       {paket.substr(0, paket.size() / 2), std::string("xyz"),
        paket.substr(0, 40) + std::string(paket.size() - 40, '\x55')}) {
    EXPECT_THROW(Datenpaket_Entpacken(System_Dateisystem(), kaputt,
                                      ordner_ / "z/espeak-ng-data"),
                 Fehler);
    EXPECT_FALSE(fs::exists(ordner_.Pfad() / "z/espeak-ng-data"));
  }
}

// Unpacked data that a scanner, a learner or a killed run damaged is put
// right on the next start; data that is sound is not read again.
TEST_F(Stimmdaten, BeschaedigteDatenWerdenBeimStartWiederhergestellt) {
  const std::string paket = Datenpaket_Packen(ordner_ / "daten");
  const std::string ziel = ordner_ / "1.3-abc/espeak-ng-data";
  const fs::path z = ziel;
  // The result counts repaired files only, so a first unpacking of all four gives 0.
  EXPECT_EQ(Stimmdaten_Sicherstellen(System_Dateisystem(), paket, ziel),
            0u);  // unpacked
  EXPECT_EQ(Dateien_Unter(ziel), Dateien_Unter(ordner_ / "daten"));
  EXPECT_EQ(Stimmdaten_Sicherstellen(System_Dateisystem(), paket, ziel), 0u);

  struct Schaden {
    const char* name;
    std::function<void()> anrichten;
  };
  // Every entry must hurt exactly one file, since the loop expects 1. The damages run in turn on
  // the same folder, each starting from what the previous repair restored.
  for (const Schaden& schaden : {
           Schaden{"gelöscht", [&] { fs::remove(z / "de_dict"); }},
           Schaden{"geleert", [&] { test::Schreiben(z / "de_dict", ""); }},
           Schaden{
               "abgeschnitten",
               [&] { test::Schreiben(z / "phontab", std::string(4096, 'p')); }},
           Schaden{"gleich lang, anderer Inhalt",
                   [&] {
                     // Still 11 bytes, so the size matches and only the checksum can tell the
                     // difference.
                     test::Schreiben(z / "lang/gmw/de", "name Germxn");
                     // Moves the time on explicitly: a quick rewrite of equal length might
                     // otherwise keep the noted size and time, and the file would then be skipped
                     // unread.
                     fs::last_write_time(
                         z / "lang/gmw/de",
                         fs::last_write_time(z / "lang/gmw/de") +
                             std::chrono::seconds(5));
                   }},
           Schaden{"Ordner gelöscht", [&] { fs::remove_all(z / "lang"); }},
       }) {
    schaden.anrichten();
    EXPECT_EQ(Stimmdaten_Sicherstellen(System_Dateisystem(), paket, ziel), 1u)
        << schaden.name;
    EXPECT_EQ(test::Lesen(z / "phontab"), std::string(5000, 'p'));
    EXPECT_EQ(test::Lesen(z / "de_dict"), "Wörterbuch");
    EXPECT_EQ(test::Lesen(z / "lang/gmw/de"), "name German");
    // The repair also rewrote the noted marks, so the next call finds nothing moved.
    EXPECT_EQ(Stimmdaten_Sicherstellen(System_Dateisystem(), paket, ziel), 0u)
        << schaden.name;
  }

#ifndef _WIN32
  // A half-unpacked folder of a run killed long ago goes; one that another
  // run is filling just now stays. (Windows can't date a folder back this
  // way: the end-to-end test does it there from outside.)
  const fs::path alt = ordner_.Pfad() / "1.3-abc/espeak-ng-data.entpacken-77";
  const fs::path frisch =
      ordner_.Pfad() / "1.3-abc/espeak-ng-data.entpacken-78";
  fs::create_directories(alt / "lang");
  fs::create_directories(frisch);
  // Must come after "lang" is created, because adding an entry renews the folder's own time. One
  // hour lies well beyond the ten-minute limit.
  fs::last_write_time(alt,
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  Stimmdaten_Sicherstellen(System_Dateisystem(), paket, ziel);
  EXPECT_FALSE(fs::exists(alt));
  EXPECT_TRUE(fs::exists(frisch));
#endif
}

TEST_F(Stimmdaten, VerzeichnisNenntJedeDateiMitGroesse) {
  const std::vector<Paketdatei> v =
      Paketverzeichnis(Datenpaket_Packen(ordner_ / "daten"));
  // The entries come in path order, so the one not looked at below, v[3], is "phontab".
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].pfad, "de_dict");
  // The size counts bytes, not letters: "ö" takes two in UTF-8, which makes 11 for ten letters.
  EXPECT_EQ(v[0].groesse, std::string("Wörterbuch").size());
  EXPECT_EQ(v[1].pfad, "lang/gmw/de");
  EXPECT_EQ(v[2].pfad, "leer");
  EXPECT_EQ(v[2].groesse, 0u);
  EXPECT_EQ(v[0].kennung.size(), 16u);
}

}  // namespace
}  // namespace zv

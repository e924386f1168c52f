/*
 * Sends a small made-up folder through packing and unpacking and compares the files, then gives
 * the unpacking damaged packages. Both tests also look at what is left on disk afterwards, not
 * only at the result of the call.
 */
#include "voicing/dienste/stimmdaten.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "system/dateien.h"
#include "system/fehler.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class Stimmdaten : public testing::Test {
 protected:
  void SetUp() override {
    // The tree covers the special cases: folders within folders, a long content that compresses
    // well, bytes outside ASCII and an empty file, whose record has a content length of 0.
    fs::create_directories(ordner_.Pfad() / "daten/lang/gmw");
    test::Schreiben(ordner_.Pfad() / "daten/phontab", std::string(5000, 'p'));
    test::Schreiben(ordner_.Pfad() / "daten/de_dict", "Wörterbuch");
    test::Schreiben(ordner_.Pfad() / "daten/lang/gmw/de", "name German");
    test::Schreiben(ordner_.Pfad() / "daten/leer", "");
  }
  test::Arbeitsordner ordner_;
};

TEST_F(Stimmdaten, EntpacktGibtDieDateienZurueck) {
  const std::string paket = Datenpaket_Packen(ordner_ / "daten");
  EXPECT_LT(paket.size(), 1000u);  // compressed
  const std::string ziel = ordner_ / "1.3-abc/espeak-ng-data";
  Datenpaket_Entpacken(paket, ziel);
  EXPECT_EQ(Dateien_Unter(ziel), Dateien_Unter(ordner_ / "daten"));
  EXPECT_EQ(test::Lesen(fs::path(ziel) / "lang/gmw/de"), "name German");
  EXPECT_EQ(test::Lesen(fs::path(ziel) / "phontab"), std::string(5000, 'p'));
  // The target is the only name in its parent, so no ".entpacken-" folder stayed behind.
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad() / "1.3-abc"), "espeak-ng-data");

  // A folder that another run finished meanwhile is kept as it is.
  test::Schreiben(fs::path(ziel) / "phontab", "vom anderen Lauf");
  Datenpaket_Entpacken(paket, ziel);
  EXPECT_EQ(test::Lesen(fs::path(ziel) / "phontab"), "vom anderen Lauf");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad() / "1.3-abc"), "espeak-ng-data");
}

TEST_F(Stimmdaten, BeschaedigtesPaketHinterlaesstNichts) {
  const std::string paket = Datenpaket_Packen(ordner_ / "daten");
  // Three kinds of damage: a stream that breaks off, a missing identification, and an intact
  // header (32 bytes of identification, 8 of size) before a stream of nonsense.
  for (const std::string& kaputt :
       {paket.substr(0, paket.size() / 2), std::string("xyz"),
        paket.substr(0, 40) + std::string(paket.size() - 40, '\x55')}) {
    EXPECT_THROW(Datenpaket_Entpacken(kaputt, ordner_ / "z/espeak-ng-data"),
                 Fehler);
    EXPECT_FALSE(fs::exists(ordner_.Pfad() / "z/espeak-ng-data"));
  }
}

}  // namespace
}  // namespace zv

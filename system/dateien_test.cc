// The file access, on every platform (on Windows under Wine in CI).
#include "system/dateien.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <stdexcept>

#include "commit/einsetzen.h"
#include "system/abbruch.h"
#include "system/atomare_datei.h"
#include "system/dateien_intern.h"
#include "system/dateisystem.h"
#include "system/fehler.h"
#include "system/sperre.h"
#include "system/umgebung.h"
#include "tests/testhilfen.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <thread>
#endif

namespace zv {
namespace {

namespace fs = std::filesystem;

using test::Fehlermeldung;

class Dateien : public testing::Test {
 protected:
  test::Arbeitsordner ordner_;
};

TEST_F(Dateien, ErsetzenLegtAnUndErsetztOhneReste) {
  const std::string datei = ordner_ / "Wörter.vok2";
  Datei_Ersetzen(System_Dateisystem(), datei, "eins");
  EXPECT_TRUE(Ist_Datei(datei));
  EXPECT_EQ(Datei_Lesen(datei), "eins");
  Datei_Ersetzen(System_Dateisystem(), datei, std::string(3u << 20, 'z'),
                 Sicherung::kSpaeter);
  Auf_Platte_Bringen(ordner_.Pfad().string());
  EXPECT_EQ(Datei_Lesen(datei).size(), 3u << 20);
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "Wörter.vok2");
}

// An interruption removes a new file registered to replace another only
// while the old one still stands: once the replacement removed it and
// failed (ReplaceFileW may), the new file is the only copy and stays.
TEST_F(Dateien, AbbruchLoeschtDieEinzigeKopieNicht) {
  const fs::path ziel = ordner_.Pfad() / "T.vok2";
  const fs::path neu = ordner_.Pfad() / ".T.vok2.zv-1-1.tmp";
  const fs::path sonst = ordner_.Pfad() / ".U.vok2.zv-1-1.tmp";
  for (const bool alte_da : {true, false}) {
    test::Schreiben(neu, "neu");
    test::Schreiben(sonst, "halb");
    if (alte_da) {
      test::Schreiben(ziel, "alt");
    } else {
      fs::remove(ziel);
    }
    {
      const Beim_Abbruch_Loeschen ersetzend(neu, ziel);
      const Beim_Abbruch_Loeschen immer(sonst);
      intern::Abbruch_Aufraeumen();
    }
    EXPECT_EQ(fs::exists(neu), !alte_da);
    EXPECT_FALSE(fs::exists(sonst));
  }
  // Registrations that ended are left alone.
  test::Schreiben(sonst, "x");
  intern::Abbruch_Aufraeumen();
  EXPECT_TRUE(fs::exists(sonst));
}

#ifndef _WIN32
// An interruption while a new version is written removes its temporary
// file, for a file that replaces another and for a new one alike. (On
// Windows the file goes once the process's handle to it closes, which
// ending the process does.)
TEST_F(Dateien, AbbruchBeimSchreibenLaesstNichtsZurueck) {
  test::Schreiben(ordner_.Pfad() / "alt.vok2", "alt");
  for (const char* name : {"alt.vok2", "neu.vok2"}) {
    Atomare_Datei datei(System_Dateisystem(), ordner_ / name);
    datei.Schreiben("halb");
    intern::Abbruch_Aufraeumen();
    EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "alt.vok2") << name;
  }
}
#endif

// The condition runs when the new content is complete, right before it
// takes the place: throwing there keeps the old file and leaves nothing.
TEST_F(Dateien, BedingungVorDemEinsetzenKannDasErsetzenVerhindern) {
  const std::string datei = ordner_ / "T.vok2";
  Datei_Ersetzen(System_Dateisystem(), datei, "alt");
  bool gefragt = false;
  Datei_Ersetzen(
      System_Dateisystem(), datei, "neu", Sicherung::kSofort, {}, [&] {
        gefragt = true;
        EXPECT_EQ(Datei_Lesen(datei), "alt");
        EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()).find(".T.vok2.zv-"), 0u);
      });
  EXPECT_TRUE(gefragt);
  EXPECT_EQ(Datei_Lesen(datei), "neu");
  EXPECT_THROW(
      Datei_Ersetzen(System_Dateisystem(), datei, "anders", Sicherung::kSofort,
                     {}, [] { throw Fehler("geändert"); }),
      Fehler);
  EXPECT_EQ(Datei_Lesen(datei), "neu");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");
}

// A name long but legal (near the limit of 255) gets a temporary file all
// the same: the name of the temporary file leaves the target's name out.
TEST_F(Dateien, LangerNameBisZurGrenzeWirdErsetzt) {
  for (std::size_t laenge : {200u, 240u, 255u}) {
    const std::string name(laenge - 5, 'w');
    const std::string datei = ordner_ / (name + ".vok2");
    Datei_Ersetzen(System_Dateisystem(), datei, "eins");
    Datei_Ersetzen(System_Dateisystem(), datei, "zwei");
    EXPECT_EQ(Datei_Lesen(datei), "zwei") << laenge;
    EXPECT_TRUE(Datei_Neu_Anlegen(System_Dateisystem(),
                                  ordner_ / (name + ".mp3"), "drei"));
    EXPECT_TRUE(Datei_Loeschen(datei));
    EXPECT_TRUE(Datei_Loeschen(ordner_ / (name + ".mp3")));
  }
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "");
}

#ifdef _WIN32
// A virus scanner or cloud sync holding the file for a moment delays the
// replacement; a program that holds it for good makes it fail, named so.
TEST_F(Dateien, KurzGehalteneDateiWirdNachGeduldErsetzt) {
  const std::string datei = ordner_ / "T.vok2";
  Datei_Ersetzen(System_Dateisystem(), datei, "alt");
  for (int ms : {300, 4000}) {
    const HANDLE h = ::CreateFileW(
        (ordner_.Pfad() / "T.vok2").c_str(), GENERIC_READ, FILE_SHARE_READ,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::thread halter([h, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      ::CloseHandle(h);
    });
    const std::string meldung = Fehlermeldung(
        [&] { Datei_Ersetzen(System_Dateisystem(), datei, "neu"); });
    halter.join();
    if (ms < 1000) {
      EXPECT_EQ(meldung, "(kein Fehler)");
      EXPECT_EQ(Datei_Lesen(datei), "neu");
      Datei_Ersetzen(System_Dateisystem(), datei, "alt");
    } else {
      EXPECT_NE(meldung.find("in einem anderen Programm geöffnet"),
                std::string::npos)
          << meldung;
      EXPECT_EQ(Datei_Lesen(datei), "alt");
    }
    // Wine's replacement leaves a file of its own when it fails; Windows'
    // doesn't. Waiting for the holder never gets that far.
    if (ms < 1000) {
      EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");
    }
  }
}

// The voice's data path goes to the engine in the ANSI code page: a name
// with a letter outside it is refused rather than turned into "?" or a
// look-alike, which would name another folder.
TEST(Umgebung, AnsiFormNurOhneErsatzzeichen) {
  EXPECT_EQ(Ansi_Form(L"C:\\Users\\M\u00fcller", 1252),
            std::optional<std::string>("C:\\Users\\M\xfcller"));
  EXPECT_EQ(Ansi_Form(L"C:\\Users\\\u0141ukasz", 1252), std::nullopt);
  EXPECT_EQ(Ansi_Form(L"\u65e5\u672c", 1252), std::nullopt);
  EXPECT_EQ(Ansi_Form(L"\u0141ukasz", CP_UTF8),
            std::optional<std::string>("\xc5\x81ukasz"));
}

// A trainer that saves by renaming the old file away and putting a new
// one in its place (as ReplaceFile does) while the run reads or compares
// is not refused.
TEST_F(Dateien, LesenLaesstErsetzenDurchAndereZu) {
  const fs::path datei = ordner_.Pfad() / "T.vok2";
  const fs::path alt = ordner_.Pfad() / "T.bak";
  const fs::path neu = ordner_.Pfad() / "T.neu";
  test::Schreiben(datei, std::string(3000, 'a'));
  test::Schreiben(neu, "vom Trainer");
  bool ersetzt = false;
  Datei_Stueckweise_Lesen(datei.string(), 1000, [&](std::string_view, bool) {
    if (!ersetzt) {
      ersetzt = ::MoveFileExW(datei.c_str(), alt.c_str(), 0) != 0 &&
                ::MoveFileExW(neu.c_str(), datei.c_str(), 0) != 0;
      EXPECT_TRUE(ersetzt) << ::GetLastError();
    }
  });
  EXPECT_EQ(test::Lesen(datei), "vom Trainer");
}

// A replacement that the system gives up after the old file went away
// (as ReplaceFileW may, with ERROR_UNABLE_TO_MOVE_REPLACEMENT) never loses
// the new content: with the real moves of the system, it is moved to the
// name instead, or, where even that fails, stays in the temporary file.
class Halb_Ersetzend : public Dateisystem {
 public:
  std::unique_ptr<Neue_Datei> Anlegen(const fs::path& pfad,
                                      const fs::path& vorbild,
                                      std::error_code& fehler) override {
    temporaer = pfad;
    return echt.Anlegen(pfad, vorbild, fehler);
  }
  Einsetzversuch Ersetzen(const fs::path& ziel, const fs::path&) override {
    ::DeleteFileW(ziel.c_str());
    if (festhalten) {
      gehalten = ::CreateFileW(temporaer.c_str(), GENERIC_READ, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    Einsetzversuch v;
    v.fehler = std::error_code(ERROR_UNABLE_TO_MOVE_REPLACEMENT,
                               std::system_category());
    v.voruebergehend = true;
    return v;
  }
  Einsetzversuch Ersetzen_Und_Sichern(const fs::path& ziel, const fs::path& neu,
                                      const fs::path&) override {
    return Ersetzen(ziel, neu);
  }
  Einsetzversuch Verschieben(const fs::path& neu, const fs::path& ziel,
                             bool ueberschreiben) override {
    return echt.Verschieben(neu, ziel, ueberschreiben);
  }
  void Loeschen(const fs::path& p) override { echt.Loeschen(p); }
  bool Vorhanden(const fs::path& p) override { return echt.Vorhanden(p); }
  bool Ist_Ordner(const fs::path& p) override { return echt.Ist_Ordner(p); }
  bool Ist_Datei(const fs::path& p) override { return echt.Ist_Datei(p); }
  std::error_code Ordner_Anlegen(const fs::path& p) override {
    return echt.Ordner_Anlegen(p);
  }
  bool Schreibgeschuetzt(const fs::path& p) override {
    return echt.Schreibgeschuetzt(p);
  }
  void Auf_Platte_Bringen(const fs::path& p) override {
    echt.Auf_Platte_Bringen(p);
  }
  bool Gehalten(const fs::path& p) override { return echt.Gehalten(p); }
  Dateimerkmale Merkmale(std::string_view p) override {
    return echt.Merkmale(p);
  }
  void Lesen(std::string_view p, std::size_t n,
             const std::function<void(std::string_view, bool)>& f) override {
    echt.Lesen(p, n, f);
  }
  void Warten(std::chrono::milliseconds) override {}
  std::unique_ptr<Sperre> Sperren(std::string_view p) override {
    return echt.Sperren(p);
  }
  std::unique_ptr<Sperre> Reihe_Abwarten(
      std::string_view p, std::chrono::milliseconds frist) override {
    return echt.Reihe_Abwarten(p, frist);
  }
  void Verknuepfung_Pruefen(std::string_view p) override {
    echt.Verknuepfung_Pruefen(p);
  }
  void Name_Pruefen(std::string_view p) override { echt.Name_Pruefen(p); }
  fs::path Ersetzungsziel(std::string_view p) override {
    return echt.Ersetzungsziel(p);
  }
  std::string Absoluter_Pfad(std::string_view p) override {
    return echt.Absoluter_Pfad(p);
  }
  void Arbeitsordner_Setzen(std::string_view p) override {
    echt.Arbeitsordner_Setzen(p);
  }
  std::vector<std::string> Ausweichordner() override {
    return echt.Ausweichordner();
  }

  Dateisystem& echt = System_Dateisystem();
  bool festhalten = false;
  fs::path temporaer;
  HANDLE gehalten = INVALID_HANDLE_VALUE;
};

TEST_F(Dateien, AbgebrochenesErsetzenVerliertNichts) {
  const std::string ziel = ordner_ / "T.vok2";
  Halb_Ersetzend system;
  test::Schreiben(ziel, "alt");
  {
    Atomare_Datei datei(system, ziel);
    datei.Schreiben("neu");
    Einsetzen(datei, system, Sicherung::kSofort);
  }
  EXPECT_EQ(test::Lesen(ziel), "neu");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");

  // The move fails too (the temporary file held): it stays, named.
  system.festhalten = true;
  std::string meldung;
  try {
    Atomare_Datei datei(system, ziel);
    datei.Schreiben("neuer");
    Einsetzen(datei, system, Sicherung::kSofort);
  } catch (const Fehler& f) {
    meldung = f.what();
  }
  ::CloseHandle(system.gehalten);
  EXPECT_NE(meldung.find("Der neue Inhalt ist vollständig erhalten in"),
            std::string::npos)
      << meldung;
  EXPECT_EQ(test::Lesen(system.temporaer), "neuer");
}

// Folders as Explorer hands them over, made absolute: a server's share,
// the long forms and a drive's path stay as they are, a relative name
// goes below the working folder.
TEST_F(Dateien, AbsolutePfadeWieExplorerSieGibt) {
  const fs::path vorher = fs::current_path();
  fs::current_path(ordner_.Pfad());
  const std::string hier = Absoluter_Pfad(".");
  struct Fall {
    std::string pfad, absolut;
  };
  const Fall faelle[] = {
      {R"(\\schulserver\tausch\Klasse 7b)",
       R"(\\schulserver\tausch\Klasse 7b)"},
      {R"(\\?\Z:\tmp\Kurs)", R"(\\?\Z:\tmp\Kurs)"},
      {R"(\\?\UNC\schulserver\tausch\7b)", R"(\\?\UNC\schulserver\tausch\7b)"},
      {R"(Z:\tmp\Kurs\..\B)", R"(Z:\tmp\B)"},
      {"Kurs A", hier + "\\Kurs A"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Absoluter_Pfad(f.pfad), f.absolut) << f.pfad;
  }
  EXPECT_TRUE(hier.starts_with("Z:\\") || hier.starts_with("C:\\")) << hier;
  fs::current_path(vorher);
}

// A bare name in a deep working folder makes a long path as well: it is
// opened in its long form.
TEST_F(Dateien, KurzerNameInLangemArbeitsordner) {
  fs::path tief = ordner_.Pfad();
  while (tief.native().size() < 245) tief /= std::wstring(20, L'o');
  fs::create_directories(tief);
  const fs::path vorher = fs::current_path();
  fs::current_path(tief);
  const std::wstring lang = Pfad("T-mp3/1.mp3").native();
  EXPECT_TRUE(lang.starts_with(L"\\\\?\\")) << lang.size();
  EXPECT_TRUE(lang.ends_with(L"\\T-mp3\\1.mp3")) << lang.size();
  Ordner_Anlegen("T-mp3");
  Datei_Ersetzen(System_Dateisystem(), "T-mp3/1.mp3", "eins");
  EXPECT_EQ(Datei_Lesen("T-mp3/1.mp3"), "eins");
  fs::current_path(vorher);
  // In a short working folder, names stay as they are.
  EXPECT_EQ(Pfad("T-mp3/1.mp3").native(), L"T-mp3/1.mp3");
}
#endif

TEST_F(Dateien, AbgebrochenesErzeugenLaesstDasZielUnberuehrt) {
  const std::string datei = ordner_ / "T.vok2";
  Datei_Ersetzen(System_Dateisystem(), datei, "alt");
  EXPECT_THROW(Datei_Ersetzen_Stueckweise(System_Dateisystem(), datei,
                                          [](const Schreibfunktion& schreibe) {
                                            schreibe("neu, aber nur halb");
                                            throw Fehler("abgebrochen");
                                          }),
               Fehler);
  EXPECT_EQ(Datei_Lesen(datei), "alt");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");
}

TEST_F(Dateien, FehlerNennenDateiUndGrund) {
  fs::create_directory(ordner_.Pfad() / "Ordner");
  test::Schreiben(ordner_.Pfad() / "Datei", "x");
  struct Fall {
    std::function<void()> tun;
    std::string teil;
  };
  const Fall faelle[] = {
      {[&] { Datei_Lesen(ordner_ / "fehlt.vok2"); },
       "„" + (ordner_ / "fehlt.vok2") +
           "“ kann nicht gelesen werden: Datei oder Ordner nicht gefunden."},
      {[&] { Datei_Lesen(ordner_ / "Ordner"); },
       "kann nicht gelesen werden: Das ist ein Ordner."},
      {[&] { Datei_Ersetzen(System_Dateisystem(), ordner_ / "Ordner", "x"); },
       "„" + (ordner_ / "Ordner") + "“ kann nicht geschrieben werden"},
      {[&] {
         Datei_Ersetzen(System_Dateisystem(), ordner_ / "fehlt/T.vok2", "x");
       },
       "kann nicht geschrieben werden: Datei oder Ordner nicht gefunden."},
      {[&] { Ordner_Anlegen(ordner_ / "Datei"); },
       "kann nicht angelegt werden: Es gibt schon eine Datei dieses Namens."},
      {[&] { Ordner_Anlegen(ordner_ / "fehlt/neu"); },
       "kann nicht angelegt werden: Datei oder Ordner nicht gefunden."},
  };
  for (const Fall& f : faelle) {
    const std::string meldung = Fehlermeldung(f.tun);
    EXPECT_NE(meldung.find(f.teil), std::string::npos) << meldung;
  }
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "Datei Ordner");
}

TEST_F(Dateien, OrdnerUndDateienMitUmlauten) {
  const std::string ordner = ordner_ / "Übungen";
  Ordner_Anlegen(ordner);
  Ordner_Anlegen(ordner);  // an existing folder is fine
  EXPECT_TRUE(Ist_Ordner(ordner));
  EXPECT_FALSE(Ist_Datei(ordner));
  Datei_Ersetzen(System_Dateisystem(), ordner + "/Grüße.mp3", "ID3");
  EXPECT_TRUE(Ist_Datei(ordner + "/Grüße.mp3"));
  EXPECT_FALSE(Ist_Ordner(ordner + "/Grüße.mp3"));
}

TEST_F(Dateien, StueckweiseLesenLiefertAllesInReihenfolge) {
  std::string inhalt;
  for (int i = 0; i < 1000; ++i) inhalt += std::to_string(i) + ",";
  test::Schreiben(ordner_.Pfad() / "z", inhalt);
  std::string gelesen;
  int letzte = 0;
  Datei_Stueckweise_Lesen(ordner_ / "z", 100,
                          [&](std::string_view stueck, bool letztes) {
                            EXPECT_LE(stueck.size(), 100u);
                            gelesen.append(stueck);
                            letzte += letztes;
                          });
  EXPECT_EQ(gelesen, inhalt);
  EXPECT_EQ(letzte, 1);
}

#ifndef _WIN32
// Links in a folder that everyone may write to and that is sticky (/tmp,
// a class's exchange folder): one that another user planted is followed
// neither by a replacement nor by the lock, as the kernel's own rule for
// such folders says; the learner's own link, and any link in a folder of
// one's own, still is. Run as root (CI), "another user" is a uid the
// links are given.
TEST_F(Dateien, FremdeVerknuepfungImGemeinsamenOrdner) {
  if (::geteuid() != 0) GTEST_SKIP() << "nur als root (lchown)";
  const uid_t fremd = 4242;
  const fs::path privat = ordner_.Pfad() / "privat.txt";
  struct Fall {
    const char* wie;
    fs::perms ordnerrechte;
    uid_t besitzer;  // of the link
    bool gefolgt;
  };
  const fs::perms alle = fs::perms::all;
  const Fall faelle[] = {
      {"fremd, gemeinsamer Ordner", alle | fs::perms::sticky_bit, fremd, false},
      {"eigen, gemeinsamer Ordner", alle | fs::perms::sticky_bit, 0, true},
      {"fremd, Ordner ohne Sticky-Bit", alle, fremd, true},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.wie);
    test::Schreiben(privat, "geheim");
    const fs::path geteilt = ordner_.Pfad() / "geteilt";
    fs::remove_all(geteilt);
    fs::create_directory(geteilt);
    fs::permissions(geteilt, fall.ordnerrechte);
    const fs::path link = geteilt / "T mit Audio.vok2";
    fs::create_symlink(privat, link);
    ASSERT_EQ(::lchown(link.c_str(), fall.besitzer, fall.besitzer), 0);
    const std::string meldung = Fehlermeldung([&] {
      Datei_Ersetzen(System_Dateisystem(), link.string(), "vertont");
    });
    if (fall.gefolgt) {
      EXPECT_EQ(meldung, "(kein Fehler)");
      EXPECT_EQ(test::Lesen(privat), "vertont");
    } else {
      EXPECT_NE(meldung.find("“ ist eine Verknüpfung, die ein anderer "
                             "Benutzer in den Ordner „"),
                std::string::npos)
          << meldung;
      EXPECT_EQ(test::Lesen(privat), "geheim");
      EXPECT_NO_THROW(Verknuepfung_Pruefen((geteilt / "fehlt").string()));
      EXPECT_THROW(Verknuepfung_Pruefen(link.string()), Fehler);
    }
  }
  // The lock file is never created through a link, whoever made it.
  const fs::path geteilt = ordner_.Pfad() / "geteilt";
  test::Schreiben(geteilt / "T.vok2", "<v/>");
  fs::remove(geteilt / "T mit Audio.vok2");
  fs::create_symlink(ordner_.Pfad() / "neu.txt", geteilt / ".T.vok2.zv-sperre");
  const std::string meldung = Fehlermeldung(
      [&] { const Dateisperre sperre((geteilt / "T.vok2").string()); });
  EXPECT_NE(meldung.find(".T.vok2.zv-sperre“ ist eine Verknüpfung"),
            std::string::npos)
      << meldung;
  EXPECT_FALSE(fs::exists(ordner_.Pfad() / "neu.txt"));
}

// A temporary copy of a private file is created private: never readable
// by others, whatever the umask, not even before its permissions are set.
TEST_F(Dateien, TemporaereDateiHatGleichDieRechteDesVorbilds) {
  const mode_t vorher = ::umask(0);
  for (const fs::perms rechte :
       {fs::perms::owner_read | fs::perms::owner_write,
        fs::perms::owner_read | fs::perms::owner_write |
            fs::perms::group_read}) {
    const fs::path datei = ordner_.Pfad() / "T.vok2";
    test::Schreiben(datei, "<v/>");
    fs::permissions(datei, rechte);
    Atomare_Datei neu(System_Dateisystem(), datei.string());
    EXPECT_EQ(fs::status(neu.Temporaer()).permissions(), rechte);
  }
  ::umask(vorher);
}
#endif

}  // namespace
}  // namespace zv

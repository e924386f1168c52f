#include "voicing/vokabellauf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "system/dateien.h"
#include "system/dateisystem.h"
#include "system/fehler.h"
#include "system/skript_dateisystem.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

const char* kInhalt = "<v><vokabelsatz><sprzwei>a</sprzwei></vokabelsatz></v>";

using test::Fehlermeldung;

// Only another content counts as a change: a file that was merely touched
// (a sync client, a backup) doesn't end the run; one saved with the same
// size does, and one that is gone is named as such.
TEST(Vokabellauf, WacheMeldetNurEinenAnderenInhalt) {
  test::Arbeitsordner ordner;
  const std::string datei = ordner / "T.vok2";
  const fs::path pfad = ordner.Pfad() / "T.vok2";
  // Some platforms keep these times in whole seconds only.
  const auto spaeter = [&](int sekunden) {
    fs::last_write_time(
        pfad, fs::last_write_time(pfad) + std::chrono::seconds(sekunden));
  };
  test::Schreiben(pfad, kInhalt);
  {
    Vokabellauf lauf(datei, Vokabellauf::Art::kLinksEntfernen,
                     System_Dateisystem());
    lauf.Aenderung_Pruefen();
    spaeter(2);  // touched
    lauf.Aenderung_Pruefen();

    std::string anders = kInhalt;
    anders[anders.find(">a<") + 1] = 'b';  // same size
    test::Schreiben(pfad, anders);
    spaeter(4);
    EXPECT_EQ(
        Fehlermeldung([&] { lauf.Aenderung_Pruefen(); }),
        "Die Datei „" + datei +
            "“ wurde von einem anderen Programm (etwa dem Vokabeltrainer) "
            "geändert, während dieses Programm lief.\nDamit diese Änderung "
            "bleibt, wurde nichts gespeichert.\nBitte das andere Programm "
            "schließen und die Links dann noch einmal entfernen.");
  }
  test::Schreiben(pfad, kInhalt);
  Vokabellauf lauf(datei, Vokabellauf::Art::kVertonen, System_Dateisystem());
  fs::rename(pfad, ordner.Pfad() / "U.vok2");
  EXPECT_EQ(
      Fehlermeldung([&] { lauf.Aenderung_Pruefen(); }),
      "Die Datei „" + datei +
          "“ wurde gelöscht oder umbenannt, während das Programm lief.\nEs "
          "wurde nichts gespeichert; die Aufnahmen bleiben im Ordner „" +
          (ordner / "T-mp3") +
          "“.\nBitte die Datei wieder unter ihrem Namen ablegen und die Datei "
          "dann noch einmal vertonen.");
}

// Every name the run will write is checked before anything else: a
// with-audio name past the file system's limit fails at once.
TEST(Vokabellauf, ZuLangerNameScheitertVorDemLesen) {
  test::Arbeitsordner ordner;
  const std::string name(245, 'w');  // "… mit Audio.vok2" has 255 + 2 bytes
  test::Schreiben(ordner.Pfad() / (name + ".vok2"), kInhalt);
  EXPECT_NE(Fehlermeldung([&] {
              Vokabellauf lauf(ordner / (name + ".vok2"),
                               Vokabellauf::Art::kVertonen,
                               System_Dateisystem());
            }).find("Der Name ist zu lang"),
            std::string::npos);
  EXPECT_EQ(test::Ordnerinhalt(ordner.Pfad()), name + ".vok2");
  // "-r" writes no other name.
  Vokabellauf lauf(ordner / (name + ".vok2"), Vokabellauf::Art::kLinksEntfernen,
                   System_Dateisystem());
  lauf.Am_Ort_Speichern();
}

#ifdef _WIN32
// A virus scanner that holds the file for a moment while it is compared
// before the save is waited for; the save goes through.
TEST(Vokabellauf, KurzGehalteneDateiWirdVerglichenUndGespeichert) {
  test::Arbeitsordner ordner;
  const fs::path pfad = ordner.Pfad() / "T.vok2";
  test::Schreiben(pfad, kInhalt);
  Vokabellauf lauf(ordner / "T.vok2", Vokabellauf::Art::kLinksEntfernen,
                   System_Dateisystem());
  const HANDLE h = ::CreateFileW(pfad.c_str(), GENERIC_READ, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::thread halter([h] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::CloseHandle(h);
  });
  EXPECT_EQ(Fehlermeldung([&] { lauf.Am_Ort_Speichern(); }), "(kein Fehler)");
  halter.join();
  EXPECT_NE(test::Lesen(pfad).find("<?xml"), std::string::npos);
}
#endif

#ifndef _WIN32
// One run per file, whatever name reaches it: a symbolic link shares the
// lock of the file it leads to.
TEST(Vokabellauf, EinLaufJeDateiAuchUeberSymbolischeLinks) {
  test::Arbeitsordner ordner;
  test::Schreiben(ordner.Pfad() / "T.vok2", kInhalt);
  fs::create_directory(ordner.Pfad() / "kurs");
  fs::create_symlink("../T.vok2", ordner.Pfad() / "kurs" / "L.vok2");
  const Vokabellauf erster(ordner / "T.vok2", Vokabellauf::Art::kVertonen,
                           System_Dateisystem());
  EXPECT_NE(Fehlermeldung([&] {
              Vokabellauf zweiter(ordner / "kurs/L.vok2",
                                  Vokabellauf::Art::kVertonen,
                                  System_Dateisystem());
            }).find("wird gerade in einem anderen Fenster"),
            std::string::npos);
}
#endif

// What the file system says before anything is read or asked, played on
// the scripted one: another run holds the lock, another user's link stands
// beside the file, a derived name is too long. Each stops the run before
// the read, with a message that names the file, and leaves every file as
// it was.
TEST(Vokabellauf, VorDemLesenAbgelehnt) {
  struct Fall {
    const char* wie;
    std::function<void(test::Skript_Dateisystem&)> vorher;
    const char* meldung;
  };
  const std::vector<Fall> faelle = {
      {"Sperre eines anderen Laufs",
       [](auto& s) { s.fremd_gesperrt.insert("T.vok2"); },
       "Die Datei „T.vok2“ wird gerade in einem anderen Fenster von "
       "Zelvarin-Vertonung bearbeitet."},
      {"fremde Verknüpfung neben der Datei",
       [](auto& s) { s.fremde_links.insert("T mit Audio.vok2"); },
       "„T mit Audio.vok2“ ist eine Verknüpfung, die ein anderer Benutzer"},
      {"abgeleiteter Name zu lang", [](auto& s) { s.laengster_name = 16; },
       "Die Datei „T ohne Audio.vok2“ kann nicht geschrieben werden: Der "
       "Name ist zu lang."},
      {"Ordner nur zu lesen (eine Freigabe)",
       [](auto& s) { s.unbeschreibbare_ordner.insert("."); },
       "Im Ordner der Vokabeldatei darf das Programm keine Dateien anlegen. "
       "Vielleicht ist der Ordner nur zum Lesen freigegeben"},
  };
  for (const Fall& f : faelle) {
    test::Skript_Dateisystem s;
    s.Speichern("T.vok2", kInhalt);
    f.vorher(s);
    const auto vorher = s.dateien;
    const std::string meldung = Fehlermeldung(
        [&] { Vokabellauf lauf("T.vok2", Vokabellauf::Art::kVertonen, s); });
    EXPECT_TRUE(meldung.starts_with(f.meldung)) << f.wie << ": " << meldung;
    EXPECT_EQ(s.dateien, vorher) << f.wie;
    EXPECT_EQ(s.lesungen["T.vok2"], 0) << f.wie;
  }
}

// Two runs on one file in one process: the second is refused while the
// first holds the lock, and gets it once the first is done.
TEST(Vokabellauf, ZweiterLaufWartetAufDieSperre) {
  test::Skript_Dateisystem s;
  s.Speichern("T.vok2", kInhalt);
  {
    Vokabellauf erster("T.vok2", Vokabellauf::Art::kLinksEntfernen, s);
    EXPECT_THROW(Vokabellauf("T.vok2", Vokabellauf::Art::kLinksEntfernen, s),
                 Fehler);
  }
  EXPECT_NO_THROW(Vokabellauf("T.vok2", Vokabellauf::Art::kLinksEntfernen, s));
}

// A with-audio or without-audio file that a learner practised in (a
// readable vocabulary file, newer than the file itself and different from
// it) stops the run before anything changes; every other one is replaced
// as always.
TEST(Vokabellauf, GeuebtesDanebenWirdNichtUeberschrieben) {
  const std::string geuebt =
      "<v><vokabelsatz><sprzwei>a</sprzwei><lernstand fach=\"3\"/>"
      "</vokabelsatz></v>";
  struct Fall {
    const char* wie;
    std::function<void(test::Skript_Dateisystem&)> danach;  // after T.vok2
    std::function<void(test::Skript_Dateisystem&)> davor;   // before it
    const char* meldung;  // empty: the run goes on
  };
  const std::vector<Fall> faelle = {
      {"fehlt", nullptr, nullptr, ""},
      {"älter geübt", nullptr,
       [&](auto& s) { s.Speichern("T mit Audio.vok2", geuebt); }, ""},
      {"neuer, gleich",
       [](auto& s) { s.Speichern("T mit Audio.vok2", kInhalt); }, nullptr, ""},
      {"neuer, keine Vokabeldatei",
       [](auto& s) { s.Speichern("T mit Audio.vok2", "Notizen"); }, nullptr,
       ""},
      {"mit Audio geübt",
       [&](auto& s) { s.Speichern("T mit Audio.vok2", geuebt); }, nullptr,
       "In „T mit Audio.vok2“ wurde nach dem letzten Vertonen geübt"},
      {"ohne Audio geübt",
       [&](auto& s) { s.Speichern("T ohne Audio.vok2", geuebt); }, nullptr,
       "In „T ohne Audio.vok2“ wurde nach dem letzten Vertonen geübt"},
  };
  for (const Fall& f : faelle) {
    test::Skript_Dateisystem s;
    if (f.davor) f.davor(s);
    s.Speichern("T.vok2", kInhalt);
    if (f.danach) f.danach(s);
    const auto vorher = s.dateien;
    const std::string meldung = Fehlermeldung(
        [&] { Vokabellauf lauf("T.vok2", Vokabellauf::Art::kVertonen, s); });
    if (std::string_view(f.meldung).empty()) {
      EXPECT_EQ(meldung, "(kein Fehler)") << f.wie;
      continue;
    }
    EXPECT_TRUE(meldung.starts_with(f.meldung)) << f.wie << ": " << meldung;
    EXPECT_EQ(s.dateien, vorher) << f.wie;
    EXPECT_FALSE(s.ordner.contains("T-mp3")) << f.wie;
  }
}

// A run holds the lock of every file it will replace: a second run on the
// with-audio or without-audio file, as on the file itself, is refused
// while the first works, and the first is refused on a file whose sibling
// another run works on.
TEST(Vokabellauf, SperrtAuchDieDateienDaneben) {
  test::Skript_Dateisystem s;
  s.Speichern("T.vok2", kInhalt);
  s.Speichern("T mit Audio.vok2", kInhalt);
  s.Speichern("T ohne Audio.vok2", kInhalt);
  {
    Vokabellauf erster("T.vok2", Vokabellauf::Art::kVertonen, s);
    for (const char* zweite : {"T mit Audio.vok2", "T ohne Audio.vok2"}) {
      for (const auto art :
           {Vokabellauf::Art::kVertonen, Vokabellauf::Art::kLinksEntfernen}) {
        EXPECT_NE(Fehlermeldung([&] {
                    Vokabellauf zweiter(zweite, art, s);
                  }).find("wird gerade in einem anderen Fenster"),
                  std::string::npos)
            << zweite;
      }
    }
  }
  Vokabellauf mit("T mit Audio.vok2", Vokabellauf::Art::kLinksEntfernen, s);
  EXPECT_NE(Fehlermeldung([&] {
              Vokabellauf t("T.vok2", Vokabellauf::Art::kVertonen, s);
            }).find("„T mit Audio.vok2“ wird gerade in einem anderen Fenster"),
            std::string::npos);
}

// A folder in which nothing can be created is refused before the file is
// read and anything asked: where the audio folder already stands and the
// with-audio file doesn't yet, and where the audio folder is the one that
// can't be written.
TEST(Vokabellauf, UnbeschreibbarerOrdnerVorDerErstenAnfrage) {
  for (const char* ordner : {".", "T-mp3"}) {
    test::Skript_Dateisystem s;
    s.Speichern("T.vok2", kInhalt);
    s.ordner.insert("T-mp3");
    s.unbeschreibbare_ordner.insert(ordner);
    const std::string meldung = Fehlermeldung(
        [&] { Vokabellauf lauf("T.vok2", Vokabellauf::Art::kVertonen, s); });
    // Said of the folder, with a step that works; not of the hidden name
    // that was tried.
    EXPECT_TRUE(meldung.starts_with(
        std::string(*ordner == '.' ? "Im Ordner der Vokabeldatei"
                                   : "Im Ordner „T-mp3“") +
        " darf das Programm keine Dateien anlegen."))
        << ordner << ": " << meldung;
    EXPECT_NE(meldung.find("\nBitte sie in einen eigenen Ordner kopieren"),
              std::string::npos);
    EXPECT_EQ(meldung.find(".tmp"), std::string::npos) << meldung;
    EXPECT_EQ(s.lesungen["T.vok2"], 0) << ordner;
    EXPECT_TRUE(s.Temporaere().empty()) << ordner;
  }
}

// A file whose content can't be read: where the copy of the last voicing
// stands beside it, the message says where the version before it is.
TEST(Vokabellauf, UnlesbareDateiNenntDieFassungDavor) {
  for (const bool kopie : {false, true}) {
    test::Skript_Dateisystem s;
    if (kopie) s.Speichern("T ohne Audio.vok2", kInhalt);
    s.Speichern("T.vok2", "<v><vokabelsatz>");
    const std::string meldung = Fehlermeldung(
        [&] { Vokabellauf lauf("T.vok2", Vokabellauf::Art::kVertonen, s); });
    EXPECT_TRUE(
        meldung.starts_with("Die Datei „T.vok2“ kann nicht gelesen "
                            "werden: Zeile 1"))
        << meldung;
    EXPECT_EQ(meldung.ends_with("\nDie Fassung vor dem letzten Vertonen steht "
                                "noch in „T ohne Audio.vok2“."),
              kopie)
        << meldung;
  }
}

}  // namespace
}  // namespace zv
